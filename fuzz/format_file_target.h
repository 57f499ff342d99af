#pragma once
// Whole conversions of one input format: the fuzz input is the input file.
#include <cstdint>

#include "fuzz_support.h"

namespace precipconv::fuzzing {

// The first byte chooses the run: bit 0 the trace flag (the type typed as a
// negative number), bit 1 a second run with the other trace setting, whose
// exit status, standard error and output file must be the same. The other
// bytes are the input file.
void fuzz_format_file(std::int16_t format_type, Bytes input);

}  // namespace precipconv::fuzzing
