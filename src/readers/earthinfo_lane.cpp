#include "readers/earthinfo_lane.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <span>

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

// The six bytes of a common value field and its empty field, in the order of
// the text (the lowest byte first): digit, point, digit, digit, bar, bar.
constexpr std::uint64_t byte(char c, int at) { return std::uint64_t{static_cast<unsigned char>(c)} << (8 * at); }
constexpr std::uint64_t fixed_mask = byte('\xFF', 1) | byte('\xFF', 4) | byte('\xFF', 5);
constexpr std::uint64_t fixed_bytes = byte('.', 1) | byte(separator, 4) | byte(separator, 5);
constexpr std::uint64_t digit_highs = byte('\xF0', 0) | byte('\xF0', 2) | byte('\xF0', 3);
constexpr std::uint64_t digit_threes = byte('0', 0) | byte('0', 2) | byte('0', 3);
constexpr std::uint64_t digit_sixes = byte('\x06', 0) | byte('\x06', 2) | byte('\x06', 3);

// The hundredths of every value field "d.dd", indexed by its three digits,
// each read as the general path reads it (the F10.0 layout on the
// blank-padded field, then to_hundredths): the same values by construction.
class DigitPointDigits {
 public:
  DigitPointDigits() {
    for (std::size_t i = 0; i < hundredths_.size(); ++i) {
      std::array<char, field_columns> field;
      field.fill(' ');
      field[0] = static_cast<char>('0' + i / 100);
      field[1] = '.';
      field[2] = static_cast<char>('0' + i / 10 % 10);
      field[3] = static_cast<char>('0' + i % 10);
      float value = 0.0f;
      known_[i] = read_fields(std::span<const char>(field), value_layout, {value}, with_status) == 0 &&
                  to_hundredths(value, hundredths_[i]);
    }
  }

  // The field "d.dd" closed by its bar and followed by the empty field (six
  // bytes at p) and its hundredths; false for any other bytes.
  bool read(const char* p, std::int32_t& hundredths) const {
    if constexpr (std::endian::native != std::endian::little) return false;
    // Two loads of 4 and 2 bytes (one of 6 through memory would wait for its
    // stores to be forwarded).
    std::uint32_t low = 0;
    std::uint16_t high = 0;
    std::memcpy(&low, p, sizeof low);
    std::memcpy(&high, p + sizeof low, sizeof high);
    const std::uint64_t word = low | std::uint64_t{high} << 32;
    if ((word & fixed_mask) != fixed_bytes) return false;
    // A digit has the high half 3, and adding 6 keeps it there; a byte that
    // would carry into the next one fails the first test.
    if ((word & digit_highs) != digit_threes || ((word + digit_sixes) & digit_highs) != digit_threes) return false;
    const std::size_t index = (word & 0x0F) * 100 + (word >> 16 & 0x0F) * 10 + (word >> 24 & 0x0F);
    hundredths = hundredths_[index];
    return known_[index];
  }

 private:
  std::array<std::int32_t, 1000> hundredths_{};
  std::array<bool, 1000> known_{};
};

const DigitPointDigits& digit_point_digits() {
  static const DigitPointDigits table;
  return table;
}

// Just past the fourth bar, or nullptr when a CR, an LF or `limit` comes first.
const char* after_leading_fields(const char* p, const char* limit) {
  for (int bars = 0; bars < leading_fields; ++p) {
    if (p == limit || ends_record(*p)) return nullptr;
    if (*p == separator) ++bars;
  }
  return p;
}

// The date field at `date` and the bar after it (skipped unexamined by the
// general path, but part of the line): its day number, or 0.
std::int32_t plain_day(const char* date) {
  if (ends_record(date[2]) || ends_record(date[5]) || ends_record(date[date_columns])) return 0;
  std::int16_t month = 0;
  std::int16_t day = 0;
  std::int16_t year = 0;
  if (!read_plain_date(date, month, day, year)) return 0;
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
  if (date == nullptr || limit - date < static_cast<std::ptrdiff_t>(date_columns + 1)) return 0;
  record_day = plain_day(date);
  if (record_day == 0) return 0;

  const DigitPointDigits& table = digit_point_digits();
  const char* p = date + date_columns + 1;
  for (std::int32_t& hundredths : values) {
    if (limit - p >= 6 && table.read(p, hundredths)) {
      p += 6;
      continue;
    }
    if (!read_other_field(p, limit, hundredths)) return 0;
  }
  const char* const line_feed =
      p != buffered_end && *p == '\n' ? p : static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(buffered_end - p)));
  if (line_feed == nullptr) return 0;
  return static_cast<std::size_t>(line_feed + 1 - line);
}

}  // namespace precipconv::earthinfo
