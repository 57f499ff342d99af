/*
 * Puts one fuzz input through a conversion twice, as a typed dialogue and as a direct call, and
 * checks that the dialogue's result is well formed and that the call agrees with it.
 * fuzz_format_file cuts off the option byte, convert gathers the console texts and the output
 * file, check_conversion tests them and check_call_agrees compares the call. The private directory
 * is shared state: convert empties it and writes in.txt, which the later call reads again. A
 * violated check aborts the process through require.
 */
#include "format_file_target.h"

#include <fcntl.h>

#include <string>

#include "precipconv/conversion.h"

namespace precipconv::fuzzing {

namespace {

constexpr const char* input_name = "in.txt";
constexpr const char* output_name = "out.txt";
constexpr std::string_view description = "Fuzzed conversion";

// The DailyFile and RuntimeErrorReport made from a Conversion hold views into these strings, so it
// must outlive them.
struct Conversion {
  ProgramRun run;
  std::string output_file;
};

Conversion convert(std::int16_t format_type, bool trace, std::string_view input) {
  remove_all_files();
  write_file(input_name, input);
  // One answer per line, with an empty line at the end. Type 2 with the trace gives in.txt, -2,
  // out.txt, the description and the empty line.
  std::string answers = std::string(input_name) + "\n" + (trace ? "-" : "") + std::to_string(format_type) + "\n" +
                        output_name + "\n" + std::string(description) + "\n" + "\n";
  Conversion conversion;
  conversion.run = run_whole_program(answers);
  // Required for failed runs too, so even a conversion that ends in a run-time error must leave an
  // output file.
  require(read_file(output_name, conversion.output_file), "the output file exists after its open");
  return conversion;
}

// substr stops at the end of the text, so a text shorter than the prefix compares unequal.
bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// A run-time error can only come from a read of the input file: the storm
// reader's title record of an empty file (the end of file), and the NOAA
// reader's period records, which are read without a status.
void check_runtime_error(std::int16_t format_type, const RuntimeErrorReport& report, std::string_view input,
                         const ProgramRun& run) {
  require(format_type != 2, "the Earth Info reader never ends in a run-time error", run.errors);
  require(report.operation == "READ" && report.unit == input_name, "only a read of the input file fails",
          run.errors);
  // Type 1 is held to one status number and to empty input. For type 3 the number is not narrowed
  // further, since check_program_end has already looked it up in the table.
  if (format_type == 1)
    require(report.number == io_status::end_of_file_encountered && input.empty(),
            "the storm reader fails only on an empty file, at its title record", run.errors);
}

// After a stop: a conversion that came to its end printed its summary, whose
// count of positive days is the count of day records; otherwise the reader
// stopped on a conversion error.
void check_stop(std::int16_t format_type, const ProgramRun& run, const DailyFile& file) {
  const std::vector<std::int64_t> summaries = summary_positive_days(run.output);
  require(summaries.size() <= 1, "one conversion prints at most one summary");
  // With a summary the last console line is not examined; without one, it has to explain the stop.
  if (!summaries.empty()) {
    require(summaries.front() == static_cast<std::int64_t>(file.days.size()),
            "the summary counts the day records written as the positive days");
    return;
  }
  require(format_type != 3, "the NOAA reader always returns to the summary");
  // line_before_stop gives an empty view when it finds no such line, which matches neither prefix
  // and so fails below.
  const std::string_view last = line_before_stop(run.output);
  const bool conversion_error = starts_with(last, "File Conversion Error, Code =");
  const bool storm_too_long = format_type == 1 && starts_with(last, "Storm Duration too Long: ");
  require(conversion_error || storm_too_long, "a stop without a summary follows a reader's conversion error", last);
}

// A strict order: two equal dates give false, so a day written twice fails the storm check as well
// as one out of order.
bool precedes(const DayRecord& a, const DayRecord& b) {
  if (a.year != b.year) return a.year < b.year;
  if (a.month != b.month) return a.month < b.month;
  return a.day < b.day;
}

// The year 2024, month 3, day 5 gives 20240305. Up to the year 9999 the text has eight digits, so
// comparing such texts compares the dates.
std::string date_text_of(const DayRecord& record) {
  return std::to_string(record.year * 10000 + record.month * 100 + record.day);
}

// A storm file is one continuous series: its days come out in calendar order,
// each once, within the summary's date range.
void check_storm_days(const ProgramRun& run, const DailyFile& file) {
  for (std::size_t i = 1; i < file.days.size(); ++i)
    require(precedes(file.days[i - 1], file.days[i]), "a storm file's days come out in calendar order",
            date_text_of(file.days[i - 1]) + " then " + date_text_of(file.days[i]));
  constexpr std::string_view label = "Date Range = ";
  const std::size_t at = run.output.find(label);
  if (at == std::string::npos || file.days.empty()) return;
  // Twenty columns: the first date in columns 0 to 7, four columns between, and the last date from
  // column 12.
  const std::string_view range = std::string_view(run.output).substr(at + label.size(), 20);
  const std::string_view first = range.substr(0, 8);
  const std::string_view last = range.substr(12, 8);
  // Years beyond 9999 show as ****: only four-digit years are compared.
  if (file.days.back().year > 9999 || first.find('*') != std::string_view::npos) return;
  // The days are already known to ascend, so testing the first and the last covers those between.
  require(date_text_of(file.days.front()) >= first && date_text_of(file.days.back()) <= last,
          "a storm file's days lie within the summary's date range", range);
}

void check_conversion(std::int16_t format_type, const Conversion& c, std::string_view input) {
  const RuntimeErrorReport report = check_program_end(c.run, false);
  const DailyFile file = check_daily_file(c.output_file);
  std::string expected_description(description);
  // The typed 17 characters are filled with 47 blanks to the record's 64 columns. An empty output
  // file has an empty description and fails here.
  expected_description.resize(64, ' ');
  require(file.description == expected_description, "the output file begins with the typed description",
          c.output_file.substr(0, 80));
  check_progress_dates(c.run.output, file);
  if (format_type == 1) check_storm_days(c.run, file);
  if (c.run.exit_status == 1) {
    check_runtime_error(format_type, report, input, c.run);
  } else {
    // Together with check_runtime_error this makes a run-time error of type 1 equivalent to an
    // empty input file.
    require(!(format_type == 1 && input.empty()), "an empty storm file is a run-time error");
    check_stop(format_type, c.run, file);
  }
}

// The same conversion as a call: the same output bytes, and an outcome that
// tells what the dialogue showed.
void check_call_agrees(std::int16_t format_type, bool trace, const Conversion& dialogue) {
  // A name of its own keeps the dialogue's out.txt apart from the call's output.
  const char* call_output = "call.txt";
  ConversionRequest request;
  request.format = find_input_format(format_type);
  request.description = std::string(description);
  request.trace = trace;
  const ConversionOutcome outcome = precipconv::convert_named_files(request, input_name, call_output);
  std::string output_file;
  require(read_file(call_output, output_file), "the call's output exists");
  require(output_file == dialogue.output_file, "the call writes the dialogue's output bytes");
  // Compares two truth values, so a run-time error on either side alone is a violation.
  require((outcome.result == ConversionResult::runtime_error) == (dialogue.run.exit_status == 1),
          "the call fails with a run-time error where the dialogue does", outcome.reason);
  const std::vector<std::int64_t> summaries = summary_positive_days(dialogue.run.output);
  if (!summaries.empty())
    require(summaries.front() == outcome.counts.days_positive, "the call counts the dialogue's positive days");
  const bool error_line = dialogue.run.output.find("File Conversion Error, Code =") != std::string::npos;
  // The printed line must appear exactly when the call reports a conversion error with a code
  // other than 0; a conversion error with code 0 must go without that line.
  require(error_line == (outcome.result == ConversionResult::conversion_error && outcome.error_code != 0),
          "the call reports a conversion error where the dialogue prints one", outcome.reason);
}

}  // namespace

void fuzz_format_file(std::int16_t format_type, Bytes bytes) {
  enter_private_directory();
  // No bytes at all means options 0 and an empty input file; a single byte also leaves the file
  // empty.
  const std::uint8_t options = bytes.empty() ? 0 : bytes[0];
  const std::string_view input = bytes.empty() ? std::string_view() : as_text(bytes.subspan(1));
  const bool trace = (options & 1) != 0;
  const Conversion first = convert(format_type, trace, input);
  check_conversion(format_type, first, input);
  check_call_agrees(format_type, trace, first);
  // Options 3 runs with the trace and then without, 2 the other way round; 0 and 1 end here after
  // one dialogue and one call.
  if ((options & 2) == 0) return;

  // The trace flag only adds console lines.
  const Conversion second = convert(format_type, !trace, input);
  require(second.run.exit_status == first.run.exit_status, "the trace flag leaves the exit status");
  require(second.run.errors == first.run.errors, "the trace flag leaves standard error", second.run.errors);
  require(second.output_file == first.output_file, "the trace flag leaves the output file");
}

}  // namespace precipconv::fuzzing
