// Fixed-column field reads: layout, items and records from the fuzz input.
#include <cstddef>
#include <cstdint>

#include "record_read_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  precipconv::fuzzing::fuzz_record_read(precipconv::fuzzing::ReadForm::fields, {data, size});
  return 0;
}
