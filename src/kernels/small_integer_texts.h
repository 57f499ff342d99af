#pragma once
// The texts of the integers 0 to 999, each with a separator after it and
// padded with separators to four bytes: a lane copies four bytes whatever the
// value's length, so the digit count costs no branch. One table for each
// separator that a writer uses.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "kernels/integer_text.h"

namespace precipconv {

// An integer's four bytes in the low half, in the order they are written,
// and its length with the separator in the high half: one load gives both.
using SmallIntegerText = std::uint64_t;

inline constexpr std::size_t small_integer_count = 1000;

constexpr std::array<SmallIntegerText, small_integer_count> make_small_integer_texts(char separator) {
  std::array<SmallIntegerText, small_integer_count> texts{};
  for (std::size_t v = 0; v < texts.size(); ++v) {
    std::array<char, 4> chars{};
    chars.fill(separator);
    const std::size_t length = integer_chars(static_cast<std::int32_t>(v), chars.data()) + 1;
    // The characters as a little- or big-endian word would hold them.
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < chars.size(); ++i) {
      const std::size_t place = std::endian::native == std::endian::little ? i : chars.size() - 1 - i;
      word |= std::uint64_t{static_cast<unsigned char>(chars[i])} << (8 * place);
    }
    texts[v] = word | (std::uint64_t{length} << 32);
  }
  return texts;
}

template <char separator>
inline constexpr std::array<SmallIntegerText, small_integer_count> small_integer_texts =
    make_small_integer_texts(separator);

// Writes the text of `value` (0 to 999) and its separator at `out`, which has
// room for four bytes; returns the length written.
template <char separator>
inline std::size_t put_small_integer_and_separator(std::int32_t value, char* out) {
  const SmallIntegerText text = small_integer_texts<separator>[static_cast<std::size_t>(value)];
  const auto chars = static_cast<std::uint32_t>(text);
  std::memcpy(out, &chars, sizeof chars);
  return static_cast<std::size_t>(text >> 32);
}

// Writes the texts of `first` and `second` (0 to 999 each), each with its
// separator, at `out`, which has room for eight bytes; returns the length
// written. One store of the two texts as one word, and one length for the
// two: half the additions that the place of each text waits for. The second
// text is ORed over the first one's padding, which leaves it as it is only
// for a separator whose bits every digit and the separator itself have (the
// blank, 0x20, within '0' to '9', 0x30 to 0x39).
template <char separator>
inline std::size_t put_two_small_integers_and_separators(std::int32_t first, std::int32_t second, char* out) {
  static_assert((separator & '0') == separator, "the padding of the first text would change the second");
  const SmallIntegerText a = small_integer_texts<separator>[static_cast<std::size_t>(first)];
  const SmallIntegerText b = small_integer_texts<separator>[static_cast<std::size_t>(second)];
  const auto a_length = static_cast<unsigned>(a >> 32);
  const auto b_length = static_cast<std::size_t>(b >> 32);
  if constexpr (std::endian::native == std::endian::little) {
    const std::uint64_t two = std::uint64_t{static_cast<std::uint32_t>(a)} |
                              std::uint64_t{static_cast<std::uint32_t>(b)} << (8 * a_length);
    std::memcpy(out, &two, sizeof two);
  } else {
    put_small_integer_and_separator<separator>(first, out);
    put_small_integer_and_separator<separator>(second, out + a_length);
  }
  return a_length + b_length;
}

// Writes the text of `value` and its separator at `out`, which has room for
// four bytes more than the text; returns the length written. For any int32.
template <char separator>
inline std::size_t put_integer_and_separator(std::int32_t value, char* out) {
  if (static_cast<std::uint32_t>(value) < small_integer_count)
    return put_small_integer_and_separator<separator>(value, out);
  const std::size_t length = integer_chars(value, out);
  out[length] = separator;
  return length + 1;
}

}  // namespace precipconv
