#pragma once
// A fast lane of the record layer for records of a few small integers, such
// as "9 12 6": the digits and blanks of each line's first 16 bytes are found
// at once, as bit masks, and each value is read from one word, without a
// branch on a digit count. Like the lanes of plain_records.h it reads from a
// unit's buffered lines (line_cursor.h); a cursor without lines gives nothing.
//
// The read is defined here, and always inlined, so that the values stay in
// registers: stored as int16 and loaded back as wider words, they would wait
// for the stores to reach the cache.
#include <array>
#include <cstddef>
#include <cstdint>

#include "kernels/byte_classes.h"
#include "kernels/digit_values.h"
#include "record_io/line_cursor.h"

namespace precipconv {

namespace short_lines {

// The bytes of a line looked at for its separators, and the most digits of a
// value.
inline constexpr std::size_t window = byte_class_width;
inline constexpr unsigned max_digits = 4;
// Bytes that may be loaded: a value's 4-byte word from at most the window's
// 16th byte on.
inline constexpr std::ptrdiff_t bytes_needed = window + max_digits;

// The values from `first` on, the separators of those before it taken: the
// line's length with its LF, or 0 for a line of another shape.
template <std::size_t first, std::size_t N>
[[gnu::always_inline]] inline std::size_t read_values(const LineCursor& lines, const char* line,
                                                      const ByteClasses& classes, std::uint32_t separators,
                                                      std::array<std::int16_t, N>& values) {
  unsigned start = 2 * first;
  for (std::size_t i = first; i < N; ++i) {
    const unsigned stop = lowest_bit(separators);
    separators &= separators - 1;
    // 1 to 4 digits (an empty value wraps round).
    if (stop - start - 1 >= max_digits) return 0;
    if (i + 1 < N && ((classes.blanks >> stop) & 1) == 0) return 0;
    values[i] = static_cast<std::int16_t>(leading_digits_value(line + start, stop - start));
    start = stop + 1;
  }
  // The last value's separator: the window's first LF, or a CR just before
  // it (a CR or LF, and the LF at most one byte on). The next line starts
  // after that LF: found from the LFs' mask alone, its place does not wait
  // for the values' (the checks are branches).
  if (classes.line_feeds == 0) return 0;
  const unsigned line_feed = lowest_bit(classes.line_feeds);
  const unsigned value_end = start - 1;
  if ((((classes.line_feeds | classes.returns) >> value_end) & 1) == 0 || line_feed - value_end > 1) return 0;
  // The readable part must not be cut by the longest-record limit.
  if (line_feed + 1 >= lines.longest_record()) return 0;
  return line_feed + 1;
}

}  // namespace short_lines

// The next record, when it is exactly N (1 to 4) unsigned integers of 1 to
// 4 digits each, one blank between two of them, and its LF or CR LF within
// its first 16 bytes: the values that a free-form read of N int16 items
// gives, and the line's length with its LF, which the caller then takes
// (LineCursor::took_next_line). 0, `values` unspecified, for any other record,
// and for one whose end is not buffered or which the longest-record limit
// might cut.
template <std::size_t N>
[[gnu::always_inline]] inline std::size_t short_integers_line(const LineCursor& lines,
                                                              std::array<std::int16_t, N>& values) {
  static_assert(N >= 1 && N <= 4);
  using namespace short_lines;
  const char* const line = lines.next();
  // No buffered lines: next() and end() are both null.
  if (lines.end() - line < bytes_needed) return 0;
  // The first bytes that are not digits end the values: N - 1 blanks, then
  // a CR or an LF.
  const ByteClasses classes = byte_classes(line);
  // Bit 31 stands for the bytes past the window: a value that runs on to
  // it is too long.
  const std::uint32_t separators = (~classes.digits & 0xFFFF) | (std::uint32_t{1} << 31);
  // The common first value, a record code of one digit and its blank, has
  // no length to work out. (One AND of the two masks: as two tests, the
  // compiler read both masks back from memory as one 8-byte word, written as
  // two words of 4; the AND keeps them in registers, 3 % of type 3's time.)
  if constexpr (N > 1) {
    if ((classes.digits & classes.blanks >> 1 & 1) != 0) {
      values[0] = static_cast<std::int16_t>(line[0] - '0');
      return read_values<1>(lines, line, classes, separators & (separators - 1), values);
    }
  }
  return read_values<0>(lines, line, classes, separators, values);
}

}  // namespace precipconv
