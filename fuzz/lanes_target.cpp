/*
 * Converts one input with the fast lanes on and off, first through the dialogue and then through a
 * call with a listener, and requires equal results. run_dialogue and converted both empty the
 * directory and write the input anew, so no file of one run reaches the next, and results are
 * compared from memory. A run is not judged by itself here; only a difference within a pair fails.
 */
#include "lanes_target.h"

#include <fcntl.h>

#include <string>

#include "precipconv/conversion.h"

namespace precipconv::fuzzing {

namespace {

constexpr const char* input_name = "in.txt";
constexpr const char* output_name = "out.txt";

struct Conversion {
  ProgramRun run;
  std::string output_file;
  bool output_exists = false;
};

Conversion run_dialogue(std::int16_t format_type, bool trace, std::string_view input, bool lanes_on) {
  remove_all_files();
  write_file(input_name, input);
  const std::string answers = std::string(input_name) + "\n" + (trace ? "-" : "") + std::to_string(format_type) +
                              "\n" + output_name + "\n" + "Lanes compared\n\n";
  Conversion conversion;
  conversion.run = run_whole_program(answers, {}, lanes_on);
  // Recorded, not required: two runs that both leave no file agree, while a missing file still
  // differs from an empty one.
  conversion.output_exists = read_file(output_name, conversion.output_file);
  return conversion;
}

// What a conversion through convert() tells: its outcome, including the line
// where it stopped and the lines read, the lines its warnings name, and the
// output file.
struct Told final : ConversionListener {
  void warning(WarningKind, std::int64_t line, std::int32_t day, std::string_view text) override {
    heard += std::to_string(line) + " " + std::to_string(day) + " " + std::string(text) + "\n";
  }
  void trace_line(std::string_view text) override { heard += std::string(text) + "\n"; }
  // Warnings and trace lines share one string, so their order relative to each other is compared
  // too.
  std::string heard;
};

std::string converted(std::int16_t format_type, bool trace, std::string_view input, bool lanes_on) {
  remove_all_files();
  write_file(input_name, input);
  ConversionRequest request;
  request.format = find_input_format(format_type);
  request.trace = trace;
  Told told;
  // The request keeps a pointer, so told must live until the call returns; it is read only
  // afterwards.
  request.listener = &told;
  const ConversionOutcome o = convert_named_files(request, input_name, output_name, EngineSettings{lanes_on, {}});
  std::string output;
  read_file(output_name, output);
  // Joins outcome, messages and output bytes into one text, so that a single comparison covers
  // them all and a failure can show them together.
  return std::to_string(static_cast<int>(o.result)) + " " + std::to_string(o.error_code) + " " +
         std::to_string(o.line) + " " + o.reason + " " + o.record_text + " " + std::to_string(o.column) + " " + std::to_string(o.input_lines) + " " +
         std::to_string(o.input_bytes) + " " + std::to_string(o.counts.days_positive) + " " +
         std::to_string(o.counts.days_zero) + "\n" + told.heard + output;
}

}  // namespace

void fuzz_lanes_on_and_off(std::int16_t format_type, Bytes bytes) {
  enter_private_directory();
  // Empty input runs without the trace on an empty file. The same flag goes to all four runs, so
  // the lanes are the only setting that differs within a pair.
  const bool trace = !bytes.empty() && (bytes[0] & 1) != 0;
  const std::string_view input = bytes.empty() ? std::string_view() : as_text(bytes.subspan(1));
  const Conversion on = run_dialogue(format_type, trace, input, true);
  const Conversion off = run_dialogue(format_type, trace, input, false);
  require(on.run.exit_status == off.run.exit_status, "the fast lanes leave the exit status");
  require(on.run.output == off.run.output, "the fast lanes leave the console bytes", on.run.output);
  require(on.run.errors == off.run.errors, "the fast lanes leave standard error", on.run.errors);
  require(on.output_exists == off.output_exists && on.output_file == off.output_file,
          "the fast lanes leave the output file", on.output_file);
  const std::string told_on = converted(format_type, trace, input, true);
  const std::string told_off = converted(format_type, trace, input, false);
  require(told_on == told_off, "the fast lanes leave what convert() tells", told_on);
}

}  // namespace precipconv::fuzzing
