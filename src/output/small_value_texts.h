#pragma once
// The texts of the values 0 to 999 as the day records show them, each with
// the separator after it and padded with separators to four bytes: a lane
// copies four bytes whatever the value's length, so the digit count costs no
// branch.
#include <array>
#include <cstdint>
#include <cstring>

#include "output/value_text.h"

namespace precipconv {

struct SmallValueText {
  std::array<char, 4> chars;
  std::uint8_t length;  // with the separator
};

inline constexpr std::size_t small_value_count = 1000;

constexpr std::array<SmallValueText, small_value_count> make_small_value_texts() {
  std::array<SmallValueText, small_value_count> texts{};
  for (std::size_t v = 0; v < texts.size(); ++v) {
    SmallValueText& t = texts[v];
    t.chars.fill(value_separator);
    t.length = static_cast<std::uint8_t>(integer_chars(static_cast<std::int32_t>(v), t.chars.data()) + 1);
  }
  return texts;
}

inline constexpr std::array<SmallValueText, small_value_count> small_value_texts = make_small_value_texts();

// Writes the text of `value` (0 to 999) and its separator at `out`, which has
// room for four bytes; returns the length written.
inline std::size_t put_small_value_and_separator(std::int32_t value, char* out) {
  const SmallValueText& text = small_value_texts[static_cast<std::size_t>(value)];
  std::memcpy(out, text.chars.data(), text.chars.size());
  return text.length;
}

// Writes the text of `value` and its separator at `out`, which has room for
// four bytes more than the text; returns the length written. For any int32.
inline std::size_t put_value_and_separator(std::int32_t value, char* out) {
  if (static_cast<std::uint32_t>(value) < small_value_count) return put_small_value_and_separator(value, out);
  const std::size_t length = integer_chars(value, out);
  out[length] = value_separator;
  return length + 1;
}

}  // namespace precipconv
