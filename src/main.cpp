#include <cstdlib>
#include <string_view>

#include "dialogue/conversion_dialogue.h"
#include "record_io/fast_lanes.h"

int main() {
  // A developer switch: PRECIPCONV_FAST_LANES=off sends every record along the
  // general path, to compare its output with the fast lanes'.
  if (const char* lanes = std::getenv("PRECIPCONV_FAST_LANES"); lanes != nullptr && std::string_view(lanes) == "off")
    precipconv::set_fast_lanes_on(false);
  return precipconv::run_program(precipconv::standard_console_streams());
}
