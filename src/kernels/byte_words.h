#pragma once
// Eight bytes at a time in one 64-bit word (the first byte the lowest, as a
// little-endian load gives them): which of them are zero, equal to a
// character or digits, without a look at each byte and without a carry from
// one byte into the next that could flag a byte wrongly.
#include <cstdint>
#include <cstring>

namespace precipconv {

inline constexpr std::uint64_t byte_ones = 0x0101010101010101;

// The eight bytes at p as one word.
inline std::uint64_t load_word(const char* p) {
  std::uint64_t word = 0;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// 0x80 in each byte of the word that is zero, and 0 in every other byte.
constexpr std::uint64_t zero_bytes(std::uint64_t x) {
  constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7F;
  return ~(((x & low7) + low7) | x | low7);
}

// 0x80 in each byte of the word that is `c`.
constexpr std::uint64_t bytes_equal(std::uint64_t word, char c) {
  return zero_bytes(word ^ (byte_ones * static_cast<unsigned char>(c)));
}

// Zero when every byte of the word that `places` marks (0xFF in each of its
// bytes) is a decimal digit; the other bytes are not looked at. A digit has
// the high half 3, and adding 6 keeps it there; a byte whose high half is 3
// and that is no digit (':' to '?') leaves it. A byte that would carry into
// the next one fails the first test, so the carry changes nothing.
constexpr std::uint64_t non_digit_bytes(std::uint64_t word, std::uint64_t places) {
  const std::uint64_t high_halves = places & (byte_ones * 0xF0);
  const std::uint64_t threes = places & (byte_ones * 0x30);
  return ((word & high_halves) ^ threes) | (((word + (places & (byte_ones * 6))) & high_halves) ^ threes);
}

}  // namespace precipconv
