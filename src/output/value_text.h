#pragma once
// The shortest texts of a record's numbers, and the writing of such records.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "kernels/integer_text.h"

namespace precipconv {

inline constexpr std::int16_t value_width = 12;
inline constexpr char value_separator = ' ';

using ValueText = std::array<char, value_width>;

// Writes count values as one record of their texts separated by one blank
// (continued on further records only beyond 500 characters).
void write_value_line(std::int16_t unit, std::span<const float> values, std::int16_t count);

// The value right-aligned in `width` (always value_width) columns.
void value_text(float value, std::int16_t width, ValueText& text);

// The fast lane of a whole value: writes the characters of value_text's text
// without its leading blanks to `out` and returns their count, for a whole
// value within the int32 range; 0, with nothing written, for any other value.
std::size_t whole_value_chars(float value, char* out);

// 0 to 5: decimals of the value at 5-decimal rounding without trailing zeros.
std::int16_t decimal_places(float value);

// The character code at a position counted from 1.
std::int16_t char_at(std::span<const char> text, std::int16_t position);

}  // namespace precipconv
