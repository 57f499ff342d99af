#pragma once
// The decimal texts of integers, as the day records and the value texts show
// them: no leading zeros, a minus sign for a negative one.
#include <array>
#include <cstddef>
#include <cstdint>

namespace precipconv {

// The decimal digits of an integer, after a minus sign for a negative one.
// Returns their count. (Inline: the day records call it for every value, and
// tables of texts are made from it at compile time.)
constexpr std::size_t integer_chars(std::int32_t value, char* out) {
  std::size_t length = 0;
  if (value < 0) out[length++] = '-';
  std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  if (magnitude < 10) {
    out[length] = static_cast<char>('0' + magnitude);
    return length + 1;
  }
  if (magnitude < 100) {
    out[length] = static_cast<char>('0' + magnitude / 10);
    out[length + 1] = static_cast<char>('0' + magnitude % 10);
    return length + 2;
  }
  char reversed[10];
  std::size_t count = 0;
  for (; magnitude != 0; magnitude /= 10) reversed[count++] = static_cast<char>('0' + magnitude % 10);
  while (count > 0) out[length++] = reversed[--count];
  return length;
}

// The two digits of 0 to 99, the tens first ("07" for 7): a lookup in
// place of a division.
constexpr std::array<std::array<char, 2>, 100> make_two_digit_texts() {
  std::array<std::array<char, 2>, 100> texts{};
  for (std::size_t n = 0; n < texts.size(); ++n)
    texts[n] = {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
  return texts;
}
inline constexpr std::array<std::array<char, 2>, 100> two_digit_texts = make_two_digit_texts();

}  // namespace precipconv
