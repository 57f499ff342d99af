#pragma once
// Type 1: storm files (a title line, then storms of a header and its value records).
#include <cstdint>

namespace precipconv {

void storm_reader(std::int16_t input_unit, std::int16_t output_unit, std::int16_t trace_flag);

}  // namespace precipconv
