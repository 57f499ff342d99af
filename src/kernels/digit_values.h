#pragma once
// Decimal digits turned into values: the one routine of every fast lane that
// reads a number. The digits come as bytes of their values (0 to 9, the
// first digit the most significant) packed into a word, the first digit in
// its lowest byte (as a little-endian load of the text, less '0' in every
// byte, gives them), or as the characters themselves. A word's digits are
// combined in pairs, the pairs in fours, the fours in an eight, each step
// one multiply for all the lanes of the word: no loop and no branch on a
// digit count.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace precipconv {

inline constexpr std::uint64_t even_bytes = 0x00FF00FF00FF00FF;
inline constexpr std::uint64_t even_byte_pairs = 0x0000FFFF0000FFFF;

// The values of the digit pairs of a word of eight digit bytes: pair k (the
// digits of bytes 2k and 2k + 1) in the 16-bit lane k.
constexpr std::uint64_t digit_pair_values(std::uint64_t digits) {
  return (digits & even_bytes) * 10 + ((digits >> 8) & even_bytes);
}

// The values of the digit fours from those pairs: four k in the 32-bit
// lane k.
constexpr std::uint64_t digit_four_values(std::uint64_t pairs) {
  return (pairs & even_byte_pairs) * 100 + ((pairs >> 16) & even_byte_pairs);
}

// The value of a word of eight digit bytes.
constexpr std::uint32_t eight_digits_value(std::uint64_t digits) {
  const std::uint64_t fours = digit_four_values(digit_pair_values(digits));
  return static_cast<std::uint32_t>((fours & 0xFFFFFFFF) * 10000 + (fours >> 32));
}

// The value of a word of four digit bytes: the pairs in bytes 0 and 2, then
// one multiply puts the first pair times 100 plus the second in bits 16 to
// 31. A byte above 9 in the word's upper half only (what a shift of
// borrowed bytes leaves there) is shifted out before it counts.
constexpr std::uint32_t four_digits_value(std::uint32_t digits) {
  const std::uint32_t pairs = (digits * 10 + (digits >> 8)) & 0x00FF00FFU;
  return (pairs * ((100U << 16) + 1)) >> 16;
}

// The value of the 1 to 4 digit characters at p, of which four bytes may be
// loaded: they go to the top of a word of four, zeros before them (what a
// later byte borrows from them is shifted out with it).
inline std::uint32_t leading_digits_value(const char* p, unsigned count) {
  std::uint32_t word = 0;
  std::memcpy(&word, p, sizeof word);
  return four_digits_value((word - 0x30303030U) << (8 * (4 - count)));
}

// A value with one more digit character after its digits.
template <typename T>
constexpr T append_digit(T value, char digit) {
  return static_cast<T>(value * 10 + static_cast<T>(digit - '0'));
}

// The value of `count` digit characters at p, one at a time (a few digits
// whose count is not known until run time).
template <typename T>
constexpr T digits_value(const char* p, std::size_t count) {
  T value = 0;
  for (std::size_t i = 0; i < count; ++i) value = append_digit(value, p[i]);
  return value;
}

}  // namespace precipconv
