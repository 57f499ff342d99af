// Whole conversions of input format type 2 (Earth Info files) with the fast lanes on and
// off: the same bytes in, the same bytes out.
#include <cstddef>
#include <cstdint>

#include "lanes_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  precipconv::fuzzing::fuzz_lanes_on_and_off(2, {data, size});
  return 0;
}
