#include "record_io/plain_records.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <string_view>

#include "record_io/blank_or_tab.h"
#include "record_io/fast_lanes.h"
#include "record_io/field_input.h"
#include "record_io/unit_table.h"

namespace precipconv {

namespace {

// The most items a lane reads from one record.
constexpr std::size_t max_items = 8;

bool is_digit(char c) { return static_cast<unsigned>(c) - unsigned{'0'} < 10; }

// Characters that end a free-form value and, after the last item, the statement.
bool ends_value(char c) { return is_blank_or_tab(c) || c == ',' || c == '/' || c == '\r' || c == '\n'; }

// The buffered lines of an open unit, when the lanes are on.
RecordSource* lane_source(std::int16_t unit) { return fast_lanes_on() ? unit_source(unit) : nullptr; }

// The LF that ends the line beginning at `start`, or nullptr when it is not
// buffered or the line's readable part may be cut. Eight bytes are looked at
// a time (a byte equal to LF makes its word's byte zero, which the subtraction
// finds). Within a line found so, every scan below stops at the LF at the
// latest, which is neither a blank, a sign nor a digit.
const char* find_line_feed(const char* start, const char* end, std::size_t longest) {
  const std::size_t limit = std::min(static_cast<std::size_t>(end - start), longest > 0 ? longest - 1 : 0);
  std::size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t high_bits = 0x8080808080808080;
    for (; i + sizeof(std::uint64_t) <= limit; i += sizeof(std::uint64_t)) {
      std::uint64_t word = 0;
      std::memcpy(&word, start + i, sizeof word);
      const std::uint64_t x = word ^ (ones * '\n');
      // The lowest flagged byte is the first zero byte; only bytes above a
      // zero byte can be flagged wrongly.
      const std::uint64_t zero_bytes = (x - ones) & ~x & high_bits;
      if (zero_bytes != 0) return start + i + static_cast<std::size_t>(std::countr_zero(zero_bytes)) / 8;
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
  while (is_digit(*p)) magnitude = magnitude * 10 + static_cast<std::uint64_t>(*p++ - '0');
  const auto count = p - digits;
  if (count == 0 || count > max_digits || !ends_value(*p)) return false;
  const std::int64_t signed_value =
      negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  if (signed_value < std::numeric_limits<T>::min() || signed_value > std::numeric_limits<T>::max()) return false;
  value = static_cast<T>(signed_value);
  return true;
}

}  // namespace

PlainLines::PlainLines(std::int16_t unit) : source_(lane_source(unit)) {
  if (source_ == nullptr) return;
  const std::string_view lines = source_->buffered_lines();
  begin_ = lines.data();
  end_ = begin_ + lines.size();
  longest_ = source_->longest_record();
  next_ = begin_;
  last_ = begin_;
}

void PlainLines::took_record(const char* start, const char* next) {
  last_ = start;
  next_ = next;
  ++records_;
}

void PlainLines::take() {
  if (records_ == 0) return;
  source_->take_lines(static_cast<std::size_t>(last_ - begin_), static_cast<std::size_t>(next_ - begin_), records_);
  begin_ = next_;
  last_ = next_;
  records_ = 0;
}

std::size_t PlainLines::read_integer_records(std::span<std::int32_t> values) {
  if (source_ == nullptr) return 0;
  std::size_t taken = 0;
  while (taken < values.size()) {
    const char* const line = next_;
    const char* const lf = find_line_feed(line, end_, longest_);
    if (lf == nullptr) break;
    const char* p = skip_blanks(line);
    std::int32_t value = 0;
    if (!scan_plain_value(p, 9, value)) break;
    values[taken++] = value;
    took_record(line, lf + 1);
  }
  return taken;
}

bool PlainLines::read_integer_record(std::span<std::int16_t> values) {
  if (source_ == nullptr || values.empty()) return false;
  const char* const line = next_;
  const char* const lf = find_line_feed(line, end_, longest_);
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
  took_record(line, lf + 1);
  return true;
}

bool PlainLines::read_integer_fields(std::span<const std::uint8_t> widths, std::span<std::int16_t> values) {
  if (source_ == nullptr) return false;
  std::array<std::int16_t, max_items> scanned{};
  if (values.size() > scanned.size() || widths.size() < values.size()) return false;
  std::size_t columns = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (widths[i] > 4) return false;
    columns += widths[i];
  }
  // The record's readable part within the fields' columns: digits and blanks
  // only, and the record must end right there (a CR or LF may end it early,
  // the fields after it being blank), so nothing beyond is left unlooked at.
  // The columns are looked at without a branch on their characters (digits
  // and blanks mix unpredictably): `length` is the first column of another
  // character, and a field's value gathers its digits before that column.
  const char* const line = next_;
  const std::size_t available = std::min(columns, static_cast<std::size_t>(end_ - line));
  std::uint32_t others = 0;  // a bit for each column of another character
  for (std::size_t c = 0; c < available; ++c) {
    const auto ch = static_cast<unsigned char>(line[c]);
    const unsigned plain = static_cast<unsigned>(ch - unsigned{'0'} < 10) | static_cast<unsigned>(ch == ' ');
    others |= (plain ^ 1u) << c;
  }
  const std::size_t length = others != 0 ? static_cast<std::size_t>(std::countr_zero(others)) : available;
  std::size_t column = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::size_t field_end = std::min(column + widths[i], available);
    unsigned value = 0;
    for (; column < field_end; ++column) {
      const unsigned digit = static_cast<unsigned char>(line[column]) - unsigned{'0'};
      const unsigned counts = static_cast<unsigned>(digit < 10) & static_cast<unsigned>(column < length);
      value = value * (1 + 9 * counts) + counts * digit;
    }
    scanned[i] = static_cast<std::int16_t>(value);
  }
  column = length;
  const char* const next = record_end_at(line + column, end_);
  if (next == nullptr || static_cast<std::size_t>(next - line) > longest_) return false;
  std::copy_n(scanned.begin(), values.size(), values.begin());
  took_record(line, next);
  return true;
}

std::size_t read_plain_integer_records(std::int16_t unit, std::span<std::int32_t> values) {
  PlainLines lines(unit);
  const std::size_t taken = lines.read_integer_records(values);
  lines.take();
  return taken;
}

bool read_plain_integer_record(std::int16_t unit, std::span<std::int16_t> values) {
  PlainLines lines(unit);
  const bool taken = lines.read_integer_record(values);
  lines.take();
  return taken;
}

bool read_plain_integer_fields(std::int16_t unit, std::span<const std::uint8_t> widths,
                               std::span<std::int16_t> values) {
  PlainLines lines(unit);
  const bool taken = lines.read_integer_fields(widths, values);
  lines.take();
  return taken;
}

bool read_plain_decimal_field(std::string_view field, float& value) {
  return fast_lanes_on() && field_input::read_plain_decimal(field, value);
}

}  // namespace precipconv
