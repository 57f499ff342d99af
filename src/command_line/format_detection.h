#pragma once
// Tells an input's format from its first bytes, and what they show when
// they fit no format.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "precipconv/formats.h"

namespace precipconv {

// How many bytes of the input the detection looks at.
inline constexpr std::size_t format_sample_size = detection_sample_size;

// The number of the format the format table's rules tell from the sample
// (detect_input_format); 0 when it fits none.
std::int16_t detect_format(std::string_view sample, bool whole_input);

// What the sample shows when detect_format tells no format, for a message:
// "is empty", "starts with a UTF-8 byte order mark ...", "holds binary
// data ...", or the first line that fits no format.
std::string unknown_format_reason(std::string_view sample, bool whole_input);

}  // namespace precipconv
