#include "lanes_target.h"

#include <string>

namespace precipconv::fuzzing {

namespace {

constexpr const char* input_name = "in.txt";
constexpr const char* output_name = "out.txt";

struct Conversion {
  ProgramRun run;
  std::string output_file;
  bool output_exists = false;
};

Conversion convert(std::int16_t format_type, bool trace, std::string_view input, bool lanes_on) {
  remove_all_files();
  write_file(input_name, input);
  const std::string answers = std::string(input_name) + "\n" + (trace ? "-" : "") + std::to_string(format_type) +
                              "\n" + output_name + "\n" + "Lanes compared\n\n";
  Conversion conversion;
  conversion.run = run_whole_program(answers, {}, lanes_on);
  conversion.output_exists = read_file(output_name, conversion.output_file);
  return conversion;
}

}  // namespace

void fuzz_lanes_on_and_off(std::int16_t format_type, Bytes bytes) {
  enter_private_directory();
  const bool trace = !bytes.empty() && (bytes[0] & 1) != 0;
  const std::string_view input = bytes.empty() ? std::string_view() : as_text(bytes.subspan(1));
  const Conversion on = convert(format_type, trace, input, true);
  const Conversion off = convert(format_type, trace, input, false);
  require(on.run.exit_status == off.run.exit_status, "the fast lanes leave the exit status");
  require(on.run.output == off.run.output, "the fast lanes leave the console bytes", on.run.output);
  require(on.run.errors == off.run.errors, "the fast lanes leave standard error", on.run.errors);
  require(on.output_exists == off.output_exists && on.output_file == off.output_file,
          "the fast lanes leave the output file", on.output_file);
}

}  // namespace precipconv::fuzzing
