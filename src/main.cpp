#include <cstdlib>
#include <string_view>

#include "command_line/command_line.h"
#include "dialogue/conversion_dialogue.h"

namespace {

// A developer switch: PRECIPCONV_FAST_LANES=off sends every record along the
// general path, to compare its output with the fast lanes'.
bool fast_lanes_wanted() {
  const char* lanes = std::getenv("PRECIPCONV_FAST_LANES");
  return lanes == nullptr || std::string_view(lanes) != "off";
}

}  // namespace

// No argument: the interactive dialogue. Any argument: the command line.
int main(int argc, char** argv) {
  if (argc <= 1) {
    precipconv::ProgramSettings settings;
    settings.fast_lanes = fast_lanes_wanted();
    return precipconv::run_program(precipconv::standard_console_streams(), settings);
  }
  precipconv::CommandLineStreams streams = precipconv::standard_command_line_streams();
  streams.fast_lanes = fast_lanes_wanted();
  return precipconv::run_command_line(argc, argv, streams);
}
