#include "record_io/short_integer_lines.h"

#include <bit>
#include <cstring>

#include "record_io/fast_lanes.h"
#include "record_io/unit_table.h"

namespace precipconv {

namespace {

// The bytes of a line classed at once, and the most values and digits read.
constexpr std::size_t window = 16;
constexpr std::size_t max_values = 4;
constexpr unsigned max_digits = 4;
// A value's digits are loaded as one 4-byte word, from at most the window's
// 15th byte on.
constexpr std::ptrdiff_t bytes_needed = window + max_digits;

constexpr std::uint64_t ones = 0x0101010101010101;

std::uint64_t load_word(const char* p) {
  std::uint64_t word = 0;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// 0x80 in each byte of the word that is zero, exactly (no carry between bytes).
std::uint64_t zero_bytes(std::uint64_t x) {
  constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7F;
  return ~(((x & low7) + low7) | x | low7);
}

// The bytes flagged by zero_bytes as bits, the first byte the lowest bit.
std::uint32_t byte_bits(std::uint64_t flagged) {
  return static_cast<std::uint32_t>((((flagged >> 7) * 0x0102040810204080) >> 56) & 0xFF);
}

// A bit for each of the window's bytes of a class, the first byte the lowest.
struct ByteClasses {
  std::uint32_t digits = 0;
  std::uint32_t blanks = 0;
  std::uint32_t line_feeds = 0;
  std::uint32_t carriage_returns = 0;
};

ByteClasses classify(const char* line) {
  constexpr std::uint64_t high_halves = ones * 0xF0;
  constexpr std::uint64_t digit_halves = ones * 0x30;
  ByteClasses classes;
  for (unsigned half = 0; half < 2; ++half) {
    const std::uint64_t word = load_word(line + 8 * half);
    const unsigned shift = 8 * half;
    // A digit has the high half 3, and adding 6 keeps it there; a carry out
    // of another byte can only make the next byte fail the test.
    const std::uint64_t digit_bytes =
        zero_bytes(((word & high_halves) ^ digit_halves) | (((word + ones * 6) & high_halves) ^ digit_halves));
    classes.digits |= byte_bits(digit_bytes) << shift;
    classes.blanks |= byte_bits(zero_bytes(word ^ (ones * ' '))) << shift;
    classes.line_feeds |= byte_bits(zero_bytes(word ^ (ones * '\n'))) << shift;
    classes.carriage_returns |= byte_bits(zero_bytes(word ^ (ones * '\r'))) << shift;
  }
  return classes;
}

// The value of the 1 to 4 digits at p (the bytes after them are loaded too
// and shifted out): the digits go to the top of a word of four, zeros before
// them, then pairs of digits are made, then the four.
std::int16_t small_value(const char* p, unsigned length) {
  std::uint32_t word = 0;
  std::memcpy(&word, p, sizeof word);
  // No digit borrows (each is at least '0'); what a later byte borrows is
  // shifted out with it.
  const std::uint32_t digits = (word - 0x30303030U) << (8 * (max_digits - length));
  const std::uint32_t pairs = digits * 10 + (digits >> 8);
  return static_cast<std::int16_t>((pairs & 0xFF) * 100 + ((pairs >> 16) & 0xFF));
}

}  // namespace

ShortIntegerLines::ShortIntegerLines(std::int16_t unit) : source_(fast_lanes_on() ? unit_source(unit) : nullptr) {
  if (source_ == nullptr) return;
  const std::string_view lines = source_->buffered_lines();
  begin_ = lines.data();
  end_ = begin_ + lines.size();
  longest_ = source_->longest_record();
  next_ = begin_;
  last_ = begin_;
}

bool ShortIntegerLines::read(std::span<std::int16_t> values) {
  if (source_ == nullptr || values.empty() || values.size() > max_values) return false;
  const char* const line = next_;
  if (end_ - line < bytes_needed) return false;
  const ByteClasses classes = classify(line);
  if (classes.line_feeds == 0) return false;
  const auto line_feed = static_cast<unsigned>(std::countr_zero(classes.line_feeds));
  // The readable part must not be cut by the longest-record limit.
  if (line_feed == 0 || line_feed + 1 >= longest_) return false;
  const unsigned length = line_feed - ((classes.carriage_returns >> (line_feed - 1)) & 1U);
  if (length == 0) return false;
  const std::uint32_t readable = (std::uint32_t{1} << length) - 1;
  const std::uint32_t blanks = classes.blanks & readable;
  // Digits and single blanks only, a digit first and last.
  const std::uint32_t first_and_last = 1U | (std::uint32_t{1} << (length - 1));
  if (((classes.digits | blanks) & readable) != readable || (blanks & first_and_last) != 0 ||
      (blanks & (blanks >> 1)) != 0)
    return false;
  // Each value ends at the next blank, the last at the readable part's end.
  const std::size_t last = values.size() - 1;
  unsigned start = 0;
  std::uint32_t later_blanks = blanks;
  for (std::size_t i = 0; i < last; ++i) {
    // No blank left gives 32: too long a value.
    const auto stop = static_cast<unsigned>(std::countr_zero(later_blanks));
    later_blanks &= later_blanks - 1;
    if (stop - start > max_digits) return false;
    values[i] = small_value(line + start, stop - start);
    start = stop + 1;
  }
  if (later_blanks != 0 || length - start > max_digits) return false;
  values[last] = small_value(line + start, length - start);
  last_ = line;
  next_ = line + line_feed + 1;
  ++records_;
  return true;
}

void ShortIntegerLines::take() {
  if (records_ == 0) return;
  source_->take_lines(static_cast<std::size_t>(last_ - begin_), static_cast<std::size_t>(next_ - begin_), records_);
  begin_ = next_;
  last_ = next_;
  records_ = 0;
}

}  // namespace precipconv
