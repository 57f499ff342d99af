/*
 * Turns the result of one file into a line of text or a JSON object, and the counts of a whole run
 * into a closing line. Both forms of a file's line take dates from date_text_of and warning counts
 * from WarningCounts, so they agree. JSON is built by appending to one string: add_field places
 * the commas, and json_string makes any text fit to be a value.
 */
#include "command_line/summary.h"

#include <cstdio>

#include "command_line/file_conversion.h"
#include "command_line/warning_counts.h"
#include "command_line/name_quoting.h"
#include "output/utf8_text.h"
#include "output/calendar.h"
#include "precipconv/formats.h"

namespace precipconv {

namespace {

// The failed case leaves the switch instead of returning, so that the function has a result on
// every path while the compiler can still report an enumerator left out.
const char* outcome_name(FileOutcome outcome) {
  switch (outcome) {
    case FileOutcome::converted: return "converted";
    case FileOutcome::skipped: return "skipped";
    case FileOutcome::conversion_error: return "conversion_error";
    case FileOutcome::failed: break;
  }
  return "failed";
}

void append_escaped(std::string& json, unsigned char c) {
  switch (c) {
    case '"': json += "\\\""; return;
    case '\\': json += "\\\\"; return;
    case '\b': json += "\\b"; return;
    case '\f': json += "\\f"; return;
    case '\n': json += "\\n"; return;
    case '\r': json += "\\r"; return;
    case '\t': json += "\\t"; return;
    default: break;
  }
  char code[8];
  std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(c));
  json += code;
}

// The value goes in as it is, so text must have passed through json_string first. A length of 1
// means that only the opening brace is there, and the first field gets no comma.
void add_field(std::string& json, std::string_view name, std::string_view value_json) {
  json += json.size() > 1 ? ",\"" : "\"";
  json += name;
  json += "\":";
  json += value_json;
}

void add_number(std::string& json, std::string_view name, std::int64_t value) {
  add_field(json, name, std::to_string(value));
}

// ", warnings: dates out of sync 1, incorrect total 84", or nothing.
std::string warnings_text(const WarningCounts& warnings) {
  std::string text;
  // An empty text marks the first kind that has warnings, which brings the heading; later kinds
  // get only a comma.
  for (const WarningKind kind : warning_kinds) {
    if (warnings.of(kind) == 0) continue;
    text += text.empty() ? ", warnings: " : ", ";
    text += warning_kind_text(kind);
    text += ' ';
    text += std::to_string(warnings.of(kind));
  }
  return text;
}

// {"dates_out_of_sync":0,"incorrect_total":84}
std::string warnings_json(const WarningCounts& warnings) {
  std::string json = "{";
  // Kinds without warnings are written too, as 0, so the object has the same keys for every file.
  for (const WarningKind kind : warning_kinds)
    add_number(json, warning_kind_name(kind), static_cast<std::int64_t>(warnings.of(kind)));
  return json + "}";
}

}  // namespace

std::string date_text_of(std::int32_t day) {
  std::int16_t year = 0;
  std::int16_t month = 0;
  std::int16_t day_of_month = 0;
  // Day numbers start at 1, so 0 or less means no day and never reaches the calendar.
  if (day <= 0) return "00000000";
  date_from_day_number(day, year, month, day_of_month);
  char text[32];
  // A fifth digit would break the eight-character width, so the year becomes asterisks: 7 March
  // 12000 gives ****0307.
  if (year > 9999) {
    std::snprintf(text, sizeof text, "****%02d%02d", month, day_of_month);
  } else {
    std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day_of_month);
  }
  return text;
}

std::string summary_text_line(const FileResult& result) {
  const std::string input = quoted_name(result.input);
  if (result.outcome == FileOutcome::skipped) return input + ": skipped: " + result.reason + "\n";
  // Covers both kinds of failure; only a converted file goes on to the dates and counts.
  if (result.outcome != FileOutcome::converted) return input + ": not converted: " + result.reason + "\n";
  const DayCounts& counts = result.conversion.counts;
  return input + ": " + date_text_of(counts.first_day) + " to " + date_text_of(counts.last_day) +
         ": days with precipitation " + std::to_string(counts.days_positive) + ", dry " +
         std::to_string(counts.days_zero) + ", missing " + std::to_string(result.conversion.days_missing) +
         warnings_text(result.warnings) + "\n";
}

// A conversion error and any other failure are counted together, so the three counts add up to the
// number of files added.
void RunTally::add(const FileResult& result) {
  switch (result.outcome) {
    case FileOutcome::converted: ++converted; return;
    case FileOutcome::skipped: ++skipped; return;
    case FileOutcome::conversion_error:
    case FileOutcome::failed: break;
  }
  ++failed;
}

std::string tally_text_line(const RunTally& tally) {
  const std::size_t files = tally.converted + tally.skipped + tally.failed;
  // The converted count is shown even when it is 0, unlike the other two: two failures give "2
  // files: 0 converted, 2 failed".
  std::string line = std::to_string(files) + (files == 1 ? " file: " : " files: ") + std::to_string(tally.converted) +
                     " converted";
  if (tally.skipped > 0) line += ", " + std::to_string(tally.skipped) + " skipped";
  if (tally.failed > 0) line += ", " + std::to_string(tally.failed) + " failed";
  return line + "\n";
}

std::string summary_json_line(const FileResult& result) {
  const ConversionOutcome& conversion = result.conversion;
  std::string json = "{";
  add_field(json, "input", json_string(result.input));
  // A skipped file names its output as a converted one does; a failure gives null.
  const bool output_written = result.outcome == FileOutcome::converted || result.outcome == FileOutcome::skipped;
  add_field(json, "output", output_written ? json_string(result.output) : "null");
  // The keys stay in the object as null when the format is not known, so a program can rely on
  // finding them.
  if (const InputFormat* format = find_input_format(result.format_type)) {
    add_number(json, "type", format->number);
    add_field(json, "format", json_string(format->name));
  } else {
    add_field(json, "type", "null");
    add_field(json, "format", "null");
  }
  add_field(json, "outcome", json_string(outcome_name(result.outcome)));
  // Also true of a conversion that stopped with an error: its dates and counts then cover what was
  // read up to there.
  if (result.conversion_ran) {
    add_field(json, "first_date", json_string(date_text_of(conversion.counts.first_day)));
    add_field(json, "last_date", json_string(date_text_of(conversion.counts.last_day)));
    add_number(json, "days_with_precipitation", conversion.counts.days_positive);
    add_number(json, "dry_days", conversion.counts.days_zero);
    add_number(json, "missing_days", conversion.days_missing);
    add_field(json, "warnings", warnings_json(result.warnings));
  }
  // The bytes read of an input that stopped early are a buffer's worth, not
  // where it stopped: "line" tells that.
  if (result.conversion_ran && result.outcome == FileOutcome::converted) {
    add_number(json, "bytes", static_cast<std::int64_t>(conversion.input_bytes));
    add_number(json, "lines", static_cast<std::int64_t>(conversion.input_lines));
  }
  if (result.outcome != FileOutcome::converted && result.outcome != FileOutcome::skipped) {
    // A file that failed before its conversion ran has no code or line to give, only the reason
    // below.
    if (result.conversion_ran) {
      add_number(json, "error_code", conversion.error_code);
      add_number(json, "line", conversion.line);
      // The column is a place in the record, so it is left out when there is no record text.
      if (!conversion.record_text.empty()) {
        add_field(json, "record", json_string(conversion.record_text));
        add_number(json, "column", conversion.column);
      }
      // Where it stopped: the byte at which the record of the error begins.
      if (conversion.record_offset >= 0) add_number(json, "bytes", conversion.record_offset);
    }
    add_field(json, "reason", json_string(result.reason));
  }
  json += "}\n";
  return json;
}

// Takes at least one byte off the front each turn, so it ends on any input. Valid UTF-8 sequences
// are copied whole.
std::string json_string(std::string_view bytes) {
  std::string json = "\"";
  while (!bytes.empty()) {
    const auto c = static_cast<unsigned char>(bytes.front());
    if (c < 0x20 || c == '"' || c == '\\') {
      append_escaped(json, c);
      bytes.remove_prefix(1);
    } else if (c < 0x80) {
      json += static_cast<char>(c);
      bytes.remove_prefix(1);
    } else if (const std::size_t length = utf8_sequence_length(bytes); length > 0) {
      json += bytes.substr(0, length);
      bytes.remove_prefix(length);
    } else {
      json += "\\ufffd";
      bytes.remove_prefix(1);
    }
  }
  json += '"';
  return json;
}

}  // namespace precipconv
