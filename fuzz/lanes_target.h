#pragma once
// Differential runs of the fast lanes: one whole conversion with the lanes on
// and one with them off, on the same input file, must agree in every byte.
#include <cstdint>

#include "fuzz_support.h"

namespace precipconv::fuzzing {

// The first byte chooses the trace flag (bit 0: the type typed as a negative
// number); the other bytes are the input file. Both runs must give the same
// exit status, console bytes, standard error and output file, and the same
// conversion through convert() the same outcome (the line where it stopped
// and the lines read included), warnings, trace lines and output file.
void fuzz_lanes_on_and_off(std::int16_t format_type, Bytes input);

}  // namespace precipconv::fuzzing
