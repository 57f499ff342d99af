#pragma once
// The conversion itself, on units the caller has opened: the description as
// the output's first record, then the writer's start, the reader of the format
// and the writer's finish.
#include <array>
#include <cstdint>

#include "readers/input_formats.h"

namespace precipconv {

inline constexpr std::size_t description_length = 64;
using DescriptionText = std::array<char, description_length>;

void run_conversion(std::int16_t input_unit, std::int16_t output_unit, const InputFormat& format,
                    std::int16_t trace_flag, const DescriptionText& description);

}  // namespace precipconv
