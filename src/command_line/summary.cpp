#include "command_line/summary.h"

#include <cstdio>

#include "command_line/file_conversion.h"
#include "command_line/name_quoting.h"
#include "output/calendar.h"
#include "readers/input_formats.h"

namespace precipconv {

namespace {

const char* outcome_name(FileOutcome outcome) {
  switch (outcome) {
    case FileOutcome::converted: return "converted";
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

void add_field(std::string& json, std::string_view name, std::string_view value_json) {
  json += json.size() > 1 ? ",\"" : "\"";
  json += name;
  json += "\":";
  json += value_json;
}

void add_number(std::string& json, std::string_view name, std::int64_t value) {
  add_field(json, name, std::to_string(value));
}

}  // namespace

std::string date_text_of(std::int32_t day) {
  std::int16_t year = 0;
  std::int16_t month = 0;
  std::int16_t day_of_month = 0;
  if (day <= 0) return "00000000";
  date_from_day_number(day, year, month, day_of_month);
  char text[32];
  if (year > 9999) {
    std::snprintf(text, sizeof text, "****%02d%02d", month, day_of_month);
  } else {
    std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day_of_month);
  }
  return text;
}

std::string summary_text_line(const FileResult& result) {
  const std::string input = quoted_name(result.input);
  if (result.outcome != FileOutcome::converted) return input + ": not converted\n";
  const DayCounts& counts = result.conversion.counts;
  return input + ": " + date_text_of(counts.first_day) + " to " + date_text_of(counts.last_day) +
         ": days with precipitation " + std::to_string(counts.days_positive) + ", dry " +
         std::to_string(counts.days_zero) + ", missing " + std::to_string(result.conversion.days_missing) + "\n";
}

std::string summary_json_line(const FileResult& result) {
  const ConversionOutcome& conversion = result.conversion;
  std::string json = "{";
  add_field(json, "input", json_string(result.input));
  add_field(json, "output", json_string(result.output));
  if (const InputFormat* format = find_input_format(result.format_type)) {
    add_number(json, "type", format->number);
    add_field(json, "format", json_string(format->name));
  } else {
    add_field(json, "type", "null");
    add_field(json, "format", "null");
  }
  add_field(json, "outcome", json_string(outcome_name(result.outcome)));
  if (result.conversion_ran) {
    add_field(json, "first_date", json_string(date_text_of(conversion.counts.first_day)));
    add_field(json, "last_date", json_string(date_text_of(conversion.counts.last_day)));
    add_number(json, "days_with_precipitation", conversion.counts.days_positive);
    add_number(json, "dry_days", conversion.counts.days_zero);
    add_number(json, "missing_days", conversion.days_missing);
    add_number(json, "bytes", static_cast<std::int64_t>(conversion.input_bytes));
    add_number(json, "lines", static_cast<std::int64_t>(conversion.input_lines));
  }
  if (result.outcome != FileOutcome::converted) {
    if (result.conversion_ran) {
      add_number(json, "error_code", conversion.error_code);
      add_number(json, "line", conversion.line);
    }
    add_field(json, "reason", json_string(result.reason));
  }
  json += "}\n";
  return json;
}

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
