#include <cstdlib>
#include <string_view>

#include "dialogue/conversion_dialogue.h"

int main() {
  // A developer switch: PRECIPCONV_FAST_LANES=off sends every record along the
  // general path, to compare its output with the fast lanes'.
  precipconv::ProgramSettings settings;
  const char* lanes = std::getenv("PRECIPCONV_FAST_LANES");
  settings.fast_lanes = lanes == nullptr || std::string_view(lanes) != "off";
  return precipconv::run_program(precipconv::standard_console_streams(), settings);
}
