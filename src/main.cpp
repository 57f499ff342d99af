#include <fcntl.h>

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

// Another: PRECIPCONV_UNNAMED_FILES=off writes every output to a named
// temporary file, as on a file system without unnamed files.
bool unnamed_files_wanted() {
  const char* unnamed = std::getenv("PRECIPCONV_UNNAMED_FILES");
  return unnamed == nullptr || std::string_view(unnamed) != "off";
}

// Opens /dev/null onto each of descriptors 0 to 2 that is closed, so that no
// file the program opens later becomes its standard input, output or error and
// takes its prompts, summaries or messages. Returns which were closed, as bit
// `fd` each.
unsigned open_closed_standard_descriptors() {
  unsigned closed = 0;
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0) continue;
    closed |= 1U << fd;
    const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    // The lowest free descriptor: `fd` itself, as those below it are open.
    if (opened < 0 || opened != fd) std::_Exit(127);
  }
  return closed;
}

}  // namespace

// No argument: the interactive dialogue. Any argument: the command line.
int main(int argc, char** argv) {
  const unsigned closed = open_closed_standard_descriptors();
  if (argc <= 1) {
    precipconv::ProgramSettings settings;
    settings.fast_lanes = fast_lanes_wanted();
    return precipconv::run_program(precipconv::standard_console_streams(), settings);
  }
  precipconv::CommandLineStreams streams = precipconv::standard_command_line_streams();
  streams.fast_lanes = fast_lanes_wanted();
  streams.unnamed_files = unnamed_files_wanted();
  streams.input_closed = (closed & 1U) != 0;
  streams.output_closed = (closed & 2U) != 0;
  return precipconv::run_command_line(argc, argv, streams);
}
