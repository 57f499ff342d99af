#pragma once
// A fast lane of the record layer for records of a few small integers, such
// as "9 12 6": each line is read from its first 16 bytes at once, its
// characters classed as bit masks, without a branch on a digit count. Like
// PlainLines it reads records of a unit's buffered lines without stepping
// the unit, which take() then steps over them all at once, as the general
// reads would have. Nothing else may read the unit, or ask where it stands,
// between a read here and take(). With the fast lanes off, or on a unit
// without a buffer, it reads nothing.
//
// The read is defined here so that it is inlined into the reader's loop: the
// values stay in registers instead of going through memory in pieces.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace precipconv {

class RecordSource;

namespace short_lines {

// The bytes of a line classed at once, and the most digits of a value.
inline constexpr std::size_t window = 16;
inline constexpr unsigned max_digits = 4;
// A value's digits are loaded as one 4-byte word, from at most the window's
// 15th byte on.
inline constexpr std::ptrdiff_t bytes_needed = window + max_digits;

inline constexpr std::uint64_t ones = 0x0101010101010101;
inline constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7F;
inline constexpr std::uint64_t high_bits = 0x8080808080808080;

inline std::uint64_t load_word(const char* p) {
  std::uint64_t word = 0;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// 0x80 in each byte of the word that equals c, exactly (no carry between bytes).
inline std::uint64_t bytes_equal(std::uint64_t word, char c) {
  const std::uint64_t x = word ^ (ones * static_cast<std::uint8_t>(c));
  return ~(((x & low7) + low7) | x | low7);
}

// 0x80 in each byte that is a digit: below 0x80, at least '0' and below ':'
// (the low seven bits plus a constant cannot carry into the next byte).
inline std::uint64_t digit_bytes(std::uint64_t word) {
  const std::uint64_t low = word & low7;
  const std::uint64_t from_zero = low + ones * (0x80 - '0');
  const std::uint64_t from_colon = low + ones * (0x80 - ':');
  return from_zero & ~from_colon & ~word & high_bits;
}

// The flagged bytes of two words as the bits of a 16-bit mask, the first
// byte the lowest bit.
inline std::uint32_t byte_bits(std::uint64_t first, std::uint64_t second) {
  constexpr std::uint64_t gather = 0x0102040810204080;
  return static_cast<std::uint32_t>((((first >> 7) * gather) >> 56) | ((((second >> 7) * gather) >> 56) << 8));
}

// The value of the 1 to 4 digits at p (the bytes after them are loaded too
// and shifted out): the digits go to the top of a word of four, zeros before
// them, then pairs of digits are made, then the four. No digit borrows (each
// is at least '0'); what a later byte borrows is shifted out with it.
inline std::int16_t small_value(const char* p, unsigned length) {
  std::uint32_t word = 0;
  std::memcpy(&word, p, sizeof word);
  const std::uint32_t digits = (word - 0x30303030U) << (8 * (max_digits - length));
  const std::uint32_t pairs = digits * 10 + (digits >> 8);
  return static_cast<std::int16_t>((pairs & 0xFF) * 100 + ((pairs >> 16) & 0xFF));
}

}  // namespace short_lines

class ShortIntegerLines {
 public:
  explicit ShortIntegerLines(std::int16_t unit);

  // The next record, when it is exactly N (1 to 4) unsigned integers of 1 to
  // 4 digits each, one blank between two of them, and its LF or CR LF within
  // its first 16 bytes: the values that a free-form read of N int16 items
  // gives. False, with nothing read and `values` unspecified, for any other
  // record, and for one whose end is not buffered or which the longest-record
  // limit might cut.
  template <std::size_t N>
  bool read(std::array<std::int16_t, N>& values);

  // Steps the unit over the records read here.
  void take();

 private:
  RecordSource* source_ = nullptr;
  const char* begin_ = nullptr;  // the next record of the unit
  const char* end_ = nullptr;    // the end of the buffered bytes
  std::size_t longest_ = 0;
  const char* next_ = nullptr;  // the next record after those read here
  const char* last_ = nullptr;  // the record read here last
  std::size_t records_ = 0;     // read here and not yet taken
};

template <std::size_t N>
bool ShortIntegerLines::read(std::array<std::int16_t, N>& values) {
  static_assert(N >= 1 && N <= 4);
  using namespace short_lines;
  const char* const line = next_;
  // No source: begin_ and end_ are both null.
  if (end_ - line < bytes_needed) return false;
  const std::uint64_t first = load_word(line);
  const std::uint64_t second = load_word(line + sizeof first);
  const std::uint32_t line_feeds = byte_bits(bytes_equal(first, '\n'), bytes_equal(second, '\n'));
  const std::uint32_t carriage_returns = byte_bits(bytes_equal(first, '\r'), bytes_equal(second, '\r'));
  if (line_feeds == 0) return false;
  const auto line_feed = static_cast<unsigned>(std::countr_zero(line_feeds));
  // The readable part must not be cut by the longest-record limit.
  if (line_feed == 0 || line_feed + 1 >= longest_) return false;
  const unsigned length = line_feed - ((carriage_returns >> (line_feed - 1)) & 1U);
  if (length == 0) return false;
  const std::uint32_t readable = (std::uint32_t{1} << length) - 1;
  const std::uint64_t first_blanks = bytes_equal(first, ' ');
  const std::uint64_t second_blanks = bytes_equal(second, ' ');
  const std::uint32_t blanks = byte_bits(first_blanks, second_blanks) & readable;
  const std::uint32_t digits_or_blanks =
      byte_bits(digit_bytes(first) | first_blanks, digit_bytes(second) | second_blanks);
  // Digits and single blanks only, a digit first and last.
  const std::uint32_t first_and_last = 1U | (std::uint32_t{1} << (length - 1));
  if ((digits_or_blanks & readable) != readable || (blanks & first_and_last) != 0 || (blanks & (blanks >> 1)) != 0)
    return false;
  // Each value ends at the next blank, the last at the readable part's end.
  unsigned start = 0;
  std::uint32_t later_blanks = blanks;
  for (std::size_t i = 0; i + 1 < N; ++i) {
    // No blank left gives 32: too long a value.
    const auto stop = static_cast<unsigned>(std::countr_zero(later_blanks));
    later_blanks &= later_blanks - 1;
    if (stop - start > max_digits) return false;
    values[i] = small_value(line + start, stop - start);
    start = stop + 1;
  }
  if (later_blanks != 0 || length - start > max_digits) return false;
  values[N - 1] = small_value(line + start, length - start);
  last_ = line;
  next_ = line + line_feed + 1;
  ++records_;
  return true;
}

}  // namespace precipconv
