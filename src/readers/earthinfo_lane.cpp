#include "readers/earthinfo_lane.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <span>

#include "kernels/byte_classes.h"
#include "kernels/byte_words.h"
#include "kernels/hundredths_fields.h"
#include "output/calendar.h"
#include "record_io/plain_records.h"
#include "record_io/transfer.h"

// Why the lane gives what the general path gives: that path reads the line's
// first 256 characters up to its CR or LF (and up to the longest record) into
// a blank-padded copy and looks at nothing beyond its last value field. The
// lane only takes a line whose bytes before the end of that field are all
// within those limits and none of them a CR or LF (the digits, points and bars
// of the fields are checked as such, every other byte it steps over
// explicitly), so the copy would hold exactly these bytes there; blanks of
// the padding would fail every check that the lane requires to pass.

namespace precipconv::earthinfo {

namespace {

bool ends_record(char c) { return c == '\r' || c == '\n'; }

using hundredths_fields::field_bytes;
static_assert(hundredths_fields::day_fields == hours_per_day);

// The hundredths of every value field "d.dd", indexed by its three digits,
// each read as the general path reads it (the F10.0 layout on the
// blank-padded field, then to_hundredths): the same values by construction.
// Not used at all if any of them could not be read so. The hours are looked up
// before their shape is known, so the table has a slot for every three low
// halves of bytes (up to 15 * 111); those of other bytes are never used.
class DigitPointDigits {
 public:
  DigitPointDigits() {
    for (std::size_t i = 0; i < 1000; ++i) {
      std::array<char, field_columns> field;
      field.fill(' ');
      field[0] = static_cast<char>('0' + i / 100);
      field[1] = '.';
      field[2] = static_cast<char>('0' + i / 10 % 10);
      field[3] = static_cast<char>('0' + i % 10);
      float value = 0.0f;
      complete_ = complete_ && read_fields(std::span<const char>(field), value_layout, {value}, with_status) == 0 &&
                  to_hundredths(value, hundredths_[i]);
      digits_are_hundredths_ = digits_are_hundredths_ && hundredths_[i] == static_cast<std::int32_t>(i);
    }
  }

  // One field and its empty field (six bytes at p) and its hundredths; false
  // for any other bytes.
  bool read_one(const char* p, std::int32_t& hundredths) const {
    if constexpr (std::endian::native != std::endian::little) return false;
    // Two loads of 4 and 2 bytes (one of 6 through memory would wait for its
    // stores to be forwarded).
    std::uint32_t low = 0;
    std::uint16_t high = 0;
    std::memcpy(&low, p, sizeof low);
    std::memcpy(&high, p + sizeof low, sizeof high);
    const std::uint64_t word = low | std::uint64_t{high} << 32;
    if (!complete_ || hundredths_field_misfit(word) != 0) return false;
    hundredths = hundredths_[hundredths_field_digits(word)];
    return true;
  }

  // The 24 hours' fields and their empty fields (144 bytes at p, of which
  // 146 can be loaded) into slots 0 to 23; false, with the slots unspecified,
  // when any of them has another shape. Slot 24 may be written over.
  bool read_hours(const char* p, RecordValues& hundredths) const {
    if constexpr (std::endian::native != std::endian::little) return false;
    if (complete_ && digits_are_hundredths_) return read_day_of_hundredths(p, hundredths);
    std::uint64_t misfits = complete_ ? 0 : 1;
    for (int hour = 0; hour < hours_per_day; ++hour, p += field_bytes) {
      const std::uint64_t word = load_word(p);
      misfits |= hundredths_field_misfit(word);
      hundredths[static_cast<std::size_t>(hour)] = hundredths_[hundredths_field_digits(word)];
    }
    return misfits == 0;
  }

 private:
  std::array<std::int32_t, 15 * 111 + 1> hundredths_{};
  bool complete_ = true;
  // Whether every "a.bc" reads as 100 a + 10 b + c hundredths, which the
  // hours' read can then take from the day-of-hundredths kernel.
  bool digits_are_hundredths_ = true;
};

const DigitPointDigits& digit_point_digits() {
  static const DigitPointDigits table;
  return table;
}

// The places of the bars and of the CRs and LFs among the 32 bytes at p as
// bit masks; just past the fourth bar when it is among them with no CR or LF
// before it, else nullptr.
const char* after_fourth_bar_of_32(const char* p) {
  const auto of_32 = [p](char c) { return byte_places(p, c) | byte_places(p + byte_class_width, c) << 16; };
  std::uint32_t bars = of_32(separator);
  for (int bar = 1; bar < leading_fields; ++bar) bars &= bars - 1;
  const std::uint32_t fourth_bar = bars & -bars;
  if (fourth_bar == 0 || ((of_32('\r') | of_32('\n')) & (fourth_bar - 1)) != 0) return nullptr;
  return p + lowest_bit(fourth_bar) + 1;
}

// Just past the fourth bar, or nullptr when a CR, an LF or `limit` comes
// first. The common leading fields fit in 32 bytes; elsewhere eight bytes are
// looked at a time while eight are left before limit.
const char* after_leading_fields(const char* p, const char* limit) {
  if (limit - p >= 32)
    if (const char* const date = after_fourth_bar_of_32(p)) return date;
  int bars = 0;
  for (; limit - p >= 8; p += 8) {
    const std::uint64_t word = load_word(p);
    const std::uint64_t end_bytes = bytes_equal(word, '\r') | bytes_equal(word, '\n');
    for (std::uint64_t bar_bytes = bytes_equal(word, separator); bar_bytes != 0; bar_bytes &= bar_bytes - 1) {
      if (++bars < leading_fields) continue;
      const std::uint64_t fourth_bar = bar_bytes & -bar_bytes;
      if ((end_bytes & (fourth_bar - 1)) != 0) return nullptr;
      return p + std::countr_zero(fourth_bar) / 8 + 1;
    }
    if (end_bytes != 0) return nullptr;
  }
  for (; bars < leading_fields; ++p) {
    if (p == limit || ends_record(*p)) return nullptr;
    if (*p == separator) ++bars;
  }
  return p;
}

// The date field at `date` and the bar after it (skipped unexamined by the
// general path, but part of the line), from the classes of its sixteen
// bytes: its day number, or 0.
std::int32_t plain_day(const char* date) {
  const ByteClasses classes = byte_classes(date);
  std::uint32_t number_columns = 0;
  for (const std::size_t column : date_number_columns) number_columns |= 1U << column;
  const std::uint32_t other_columns = (1U << (date_columns + 1)) - 1 - number_columns;
  if ((classes.digits & number_columns) != number_columns || ((classes.returns | classes.line_feeds) & other_columns) != 0)
    return 0;
  std::int16_t month = 0;
  std::int16_t day = 0;
  std::int16_t year = 0;
  date_from_digits(date, month, day, year);
  return std::max(day_number(year, month, day), 0);
}

// A value field of another shape than "d.dd" at p, as the general path with
// the lanes on reads it when it is a plain decimal: moves p past the empty
// field after it; false for anything else.
bool read_other_field(const char*& p, const char* limit, std::int32_t& hundredths) {
  const void* found = std::memchr(p, separator, static_cast<std::size_t>(limit - p));
  if (found == nullptr) return false;
  const char* const bar = static_cast<const char*>(found);
  const auto length = static_cast<std::size_t>(bar - p);
  float value = 0.0f;
  if (length > field_columns || !read_plain_decimal_field(std::string_view(p, length), value) ||
      !to_hundredths(value, hundredths) || limit - bar < 2 || bar[1] != separator)
    return false;
  p = bar + 2;
  return true;
}

}  // namespace

std::size_t read_plain_day_line(std::string_view buffered, std::size_t longest, std::int32_t& record_day,
                                RecordValues& values) {
  const char* const line = buffered.data();
  const char* const buffered_end = line + buffered.size();
  const char* const limit = line + std::min({buffered.size(), longest, line_columns});
  const char* const date = after_leading_fields(line, limit);
  // The fields after the date take more than the sixteen bytes of its
  // classes.
  if (date == nullptr || limit - date < static_cast<std::ptrdiff_t>(date_columns + 1) ||
      buffered_end - date < static_cast<std::ptrdiff_t>(byte_class_width))
    return 0;
  record_day = plain_day(date);
  if (record_day == 0) return 0;

  const DigitPointDigits& table = digit_point_digits();
  const char* p = date + date_columns + 1;
  std::size_t field = 0;
  constexpr std::size_t hours_bytes = hundredths_fields::day_bytes;
  if (limit - p >= static_cast<std::ptrdiff_t>(hours_bytes) &&
      buffered_end - p >= static_cast<std::ptrdiff_t>(hundredths_fields::day_bytes_loaded) && table.read_hours(p, values)) {
    field = hours_per_day;
    p += hours_bytes;
  }
  for (; field < values.size(); ++field) {
    if (limit - p >= static_cast<std::ptrdiff_t>(field_bytes) && table.read_one(p, values[field])) {
      p += field_bytes;
      continue;
    }
    if (!read_other_field(p, limit, values[field])) return 0;
  }
  const char* const line_end = p != buffered_end && *p == '\r' ? p + 1 : p;
  const char* const line_feed =
      line_end != buffered_end && *line_end == '\n'
          ? line_end
          : static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(buffered_end - p)));
  if (line_feed == nullptr) return 0;
  return static_cast<std::size_t>(line_feed + 1 - line);
}

}  // namespace precipconv::earthinfo
