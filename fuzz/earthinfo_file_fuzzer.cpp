// Whole conversions of input format type 2 from any file content.
#include <cstddef>
#include <cstdint>

#include "format_file_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  precipconv::fuzzing::fuzz_format_file(2, {data, size});
  return 0;
}
