#include "record_io/plain_records.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <string_view>

#include "kernels/character_classes.h"
#include "kernels/byte_classes.h"
#include "kernels/byte_words.h"
#include "kernels/digit_values.h"
#include "record_io/field_input.h"

namespace precipconv {

namespace {

// The most items a lane reads from one record.
constexpr std::size_t max_items = 8;

// Characters that end a free-form value and, after the last item, the statement.
bool ends_value(char c) { return is_blank_or_tab(c) || c == ',' || c == '/' || c == '\r' || c == '\n'; }

// The LF that ends the line beginning at `start`, or nullptr when it is not
// buffered or the line's readable part may be cut. Eight bytes are looked at
// a time. Within a line found so, every scan below stops at the LF at the
// latest, which is neither a blank, a sign nor a digit.
const char* find_line_feed(const char* start, const char* end, std::size_t longest) {
  const std::size_t limit = std::min(static_cast<std::size_t>(end - start), longest > 0 ? longest - 1 : 0);
  std::size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + sizeof(std::uint64_t) <= limit; i += sizeof(std::uint64_t)) {
      const std::uint64_t line_feeds = bytes_equal(load_word(start + i), '\n');
      if (line_feeds != 0) return start + i + static_cast<std::size_t>(std::countr_zero(line_feeds)) / 8;
    }
  }
  for (; i < limit; ++i)
    if (start[i] == '\n') return start + i;
  return nullptr;
}

// Just past the line end at p (CR LF or LF), or nullptr when the record goes
// on or its end is not buffered.
const char* record_end_at(const char* p, const char* end) {
  if (p != end && *p == '\n') return p + 1;
  if (end - p >= 2 && p[0] == '\r' && p[1] == '\n') return p + 2;
  return nullptr;
}

const char* skip_blanks(const char* p) {
  while (is_blank_or_tab(*p)) ++p;
  return p;
}

// A plain integer value at p, inside a line found by find_line_feed (blanks
// before it already stepped over): an optional sign and 1 to max_digits
// digits, ended by a character that ends a value. Moves p past the digits;
// false when the shape differs.
template <class T>
bool scan_plain_value(const char*& p, int max_digits, T& value) {
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  const char* const digits = p;
  std::uint64_t magnitude = 0;  // wraps harmlessly on a long run, refused below
  while (is_decimal_digit(*p)) magnitude = append_digit(magnitude, *p++);
  const auto count = p - digits;
  if (count == 0 || count > max_digits || !ends_value(*p)) return false;
  const std::int64_t signed_value =
      negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  if (signed_value < std::numeric_limits<T>::min() || signed_value > std::numeric_limits<T>::max()) return false;
  value = static_cast<T>(signed_value);
  return true;
}

// The most common value record, a line of 1 to 7 digits and its LF (or CR
// LF), read from its first eight bytes at once (the caller makes sure that
// eight bytes are buffered and that the longest-record limit cannot cut such
// a line): the value is the digits, as the free-form read gives it. Sets
// `next` past the LF; false for any other line, which the character scan then
// looks at.
bool read_digit_line(const char* line, const char*& next, std::int32_t& value) {
  const std::uint64_t word = load_word(line);
  const std::uint64_t line_feeds = bytes_equal(word, '\n');
  if (line_feeds == 0) return false;
  const auto line_feed = static_cast<unsigned>(std::countr_zero(line_feeds)) / 8;  // 0 to 7
  // The readable part ends at the LF or at a CR just before it.
  unsigned length = line_feed;
  if (length > 0 && ((word >> (8 * (length - 1))) & 0xFF) == '\r') --length;
  if (length == 0) return false;
  const std::uint64_t mask = (std::uint64_t{1} << (8 * length)) - 1;
  const std::uint64_t chars = word & mask;
  if (non_digit_bytes(chars, mask) != 0) return false;
  const std::uint64_t digits = chars - (byte_ones * '0' & mask);
  value = static_cast<std::int32_t>(length <= 4
                                        ? four_digits_value(static_cast<std::uint32_t>(digits) << (8 * (4 - length)))
                                        : eight_digits_value(digits << (8 * (8 - length))));
  next = line + line_feed + 1;
  return true;
}

// The bytes that must be buffered to look for short value lines: the sixteen
// classed at once, and the four bytes read from the start of the last line
// found among them (at most two bytes before its LF).
constexpr std::ptrdiff_t short_lines_buffered = byte_class_width + 4;

// The most common run of value records: lines of 1 to 4 digits, each ended
// by its LF or CR LF, as many of them in a row as begin and end among the
// sixteen bytes at `p` (twenty are buffered), at most values.size(). Each
// gives the value read_digit_line gives it; the first line of another shape
// ends the run. Returns how many were read, with `last` at the start of the
// last of them and `next` past its LF.
std::size_t read_short_digit_lines(const char* p, std::span<std::int32_t> values, const char*& last,
                                   const char*& next) {
  const ByteClasses masks = byte_classes(p);
  // A line's readable part ends at its LF or at a CR just before it; every
  // byte before that must be a digit, so the first byte of another kind ends
  // the run at the line that holds it.
  const std::uint32_t returns_before_line_feeds = masks.returns & (masks.line_feeds >> 1);
  std::uint32_t part_ends = (masks.line_feeds & ~(masks.returns << 1)) | returns_before_line_feeds;
  const std::uint32_t others = ~(masks.digits | masks.line_feeds | returns_before_line_feeds);
  const unsigned first_other = lowest_bit(others);  // at most 16: the classes have 16 bits
  std::uint32_t line_feeds = masks.line_feeds;
  unsigned start = 0;
  std::size_t count = 0;
  while (count < values.size() && line_feeds != 0) {
    // Each LF has the one part end before it, so part_ends has a bit too.
    const unsigned part_end = lowest_bit(part_ends);
    const unsigned length = part_end - start;
    if (length - 1 >= 4 || part_end > first_other) break;
    values[count++] = static_cast<std::int32_t>(leading_digits_value(p + start, length));
    last = p + start;
    start = lowest_bit(line_feeds) + 1;
    line_feeds &= line_feeds - 1;
    part_ends &= part_ends - 1;
  }
  next = p + start;
  return count;
}

// Integer fields of the given widths at `line`, `available` columns of them
// buffered, read as blanks and digits (a blank adds nothing to its field) up
// to the first column of another character; the fields after it read as 0.
// Returns that column.
std::size_t scan_plain_fields(const char* line, std::size_t available, std::span<const std::uint8_t> widths,
                              std::span<std::int16_t> values) {
  std::size_t column = 0;
  bool stopped = false;
  for (std::size_t i = 0; i < widths.size(); ++i) {
    const std::size_t field_end = std::min(column + widths[i], available);
    std::int16_t value = 0;
    for (; !stopped && column < field_end; ++column) {
      const char c = line[column];
      if (is_decimal_digit(c)) {
        value = append_digit(value, c);
      } else if (c != ' ') {
        stopped = true;
        break;
      }
    }
    values[i] = value;
  }
  return column;
}

// The columns of the common storm header, classed at once.
constexpr std::size_t sixteen_columns = 16;
static_assert(sixteen_columns == byte_class_width);

// The common header: sixteen columns, each a digit or a blank, and no blank
// after a digit within a field (blanks lead, so each reads as a 0 digit: the
// value is that of the digits alone). Digits and blanks mix unpredictably,
// so no branch looks at a character. Gives the columns' digit values (0 for
// a blank); false for any other columns, which scan_plain_fields then reads.
bool sixteen_plain_columns(const char* line, const PlainFields& fields, std::array<std::uint64_t, 2>& digit_values) {
  if constexpr (std::endian::native != std::endian::little) return false;
  const ByteClasses classes = byte_classes(line);
  digit_values = classes.digit_values;
  const bool digits_and_blanks = (classes.digits | classes.blanks) == 0xFFFF;
  return digits_and_blanks && (classes.blanks & (classes.digits << 1) & ~fields.starts()) == 0;
}

// The fields' values from the digit values of sixteen plain columns, the
// fields aligned: each a lane of the pair and four-column values (pair k is
// 10 * column 2k + column 2k + 1, a four-column value 100 * its first pair +
// its second).
void aligned_field_values(const std::array<std::uint64_t, 2>& digit_values, const PlainFields& fields,
                          std::span<std::int16_t> values) {
  std::array<std::uint64_t, 4> lanes{};
  for (std::size_t half = 0; half < 2; ++half) {
    lanes[half] = digit_pair_values(digit_values[half]);
    lanes[2 + half] = digit_four_values(lanes[half]);
  }
  for (std::size_t i = 0; i < values.size(); ++i)
    values[i] = static_cast<std::int16_t>((lanes[fields.lane_word(i)] >> fields.lane_shift(i)) & 0xFFFF);
}

}  // namespace

std::size_t read_plain_integer_records(LineCursor& lines, std::span<std::int32_t> values) {
  if (!lines.lending()) return 0;
  std::size_t taken = 0;
  // A line of seven digits and its LF must fit the longest record; eight
  // bytes of it are read at once.
  const bool by_words = lines.longest_record() >= 10 && std::endian::native == std::endian::little;
  while (taken < values.size()) {
    const char* const line = lines.next();
    if (by_words && lines.end() - line >= short_lines_buffered) {
      const char* last = nullptr;
      const char* next = nullptr;
      if (const std::size_t read = read_short_digit_lines(line, values.subspan(taken), last, next); read > 0) {
        taken += read;
        lines.took_records(last, next, read);
        continue;
      }
    }
    if (const char* next = nullptr;
        by_words && lines.end() - line >= 8 && read_digit_line(line, next, values[taken])) {
      ++taken;
      lines.took_record(line, next);
      continue;
    }
    const char* const lf = find_line_feed(line, lines.end(), lines.longest_record());
    if (lf == nullptr) break;
    const char* p = skip_blanks(line);
    std::int32_t value = 0;
    if (!scan_plain_value(p, 9, value)) break;
    values[taken++] = value;
    lines.took_record(line, lf + 1);
  }
  return taken;
}

bool read_plain_integer_record(LineCursor& lines, std::span<std::int16_t> values) {
  if (!lines.lending() || values.empty()) return false;
  const char* const line = lines.next();
  const char* const lf = find_line_feed(line, lines.end(), lines.longest_record());
  if (lf == nullptr) return false;
  // The values are kept aside until the whole record has the shape.
  std::array<std::int16_t, max_items> scanned{};
  if (values.size() > scanned.size()) return false;
  const char* p = line;
  for (std::size_t i = 0; i < values.size(); ++i) {
    p = skip_blanks(p);
    // One comma between two values separates them; a comma first is a null.
    if (i > 0 && *p == ',') p = skip_blanks(p + 1);
    if (!scan_plain_value(p, 5, scanned[i])) return false;
  }
  std::copy_n(scanned.begin(), values.size(), values.begin());
  lines.took_record(line, lf + 1);
  return true;
}

bool read_plain_integer_fields(LineCursor& lines, const PlainFields& fields, std::span<std::int16_t> values) {
  if (!lines.lending() || !fields.usable() || values.size() > fields.count()) return false;
  // The record's readable part within the fields' columns: digits and blanks
  // only, and the record must end right there (a CR or LF may end it early,
  // the fields after it being blank), so nothing beyond is left unlooked at.
  const char* const line = lines.next();
  const auto ends_at = [&](std::size_t column) {
    const char* const next = record_end_at(line + column, lines.end());
    return next != nullptr && static_cast<std::size_t>(next - line) <= lines.longest_record() ? next : nullptr;
  };
  // Only the fields read count: a layout's later fields are not looked at.
  const bool all_fields = values.size() == fields.count();
  if (std::array<std::uint64_t, 2> digit_values{};
      all_fields && fields.aligned() && fields.columns() == sixteen_columns &&
      lines.end() - line >= static_cast<std::ptrdiff_t>(sixteen_columns) &&
      sixteen_plain_columns(line, fields, digit_values)) {
    // The values go straight to `values` once the record is known to be
    // taken: no copy of narrow stores read back wide.
    const char* const next = ends_at(sixteen_columns);
    if (next == nullptr) return false;
    aligned_field_values(digit_values, fields, values);
    lines.took_record(line, next);
    return true;
  }
  const std::span<const std::uint8_t> widths = fields.widths().first(values.size());
  std::size_t columns = 0;
  for (const std::uint8_t width : widths) columns += width;
  std::array<std::int16_t, PlainFields::max_fields> scanned{};
  const std::size_t column =
      scan_plain_fields(line, std::min(columns, static_cast<std::size_t>(lines.end() - line)), widths, scanned);
  const char* const next = ends_at(column);
  if (next == nullptr) return false;
  std::copy_n(scanned.begin(), values.size(), values.begin());
  lines.took_record(line, next);
  return true;
}

bool read_plain_decimal_field(std::string_view field, float& value) {
  return field_input::read_plain_decimal(field, value);
}

}  // namespace precipconv
