#include "record_io/plain_records.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

#include "record_io/fast_lanes.h"
#include "record_io/field_input.h"
#include "record_io/unit_table.h"

namespace precipconv {

namespace {

// The most items a lane reads from one record.
constexpr std::size_t max_items = 8;

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return static_cast<unsigned>(c) - unsigned{'0'} < 10; }

// Characters that end a free-form value and, after the last item, the statement.
bool ends_value(char c) { return is_blank(c) || c == ',' || c == '/' || c == '\r' || c == '\n'; }

// The buffered lines of an open unit, when the lanes are on.
RecordSource* lane_source(std::int16_t unit) { return fast_lanes_on() ? unit_source(unit) : nullptr; }

// Where the line that begins at `start` ends (just past its LF), or nullptr
// when its LF is not buffered or its readable part may be cut. The lines are
// short: a plain loop beats a memchr call.
const char* line_end(const char* start, const char* from, const char* end, std::size_t longest) {
  if (static_cast<std::size_t>(end - start) > longest) end = start + longest;
  while (from < end && *from != '\n') ++from;
  return from < end ? from + 1 : nullptr;
}

// Just past the line end at p (CR LF or LF), or nullptr when the record goes
// on or its end is not buffered.
const char* record_end_at(const char* p, const char* end) {
  if (p != end && *p == '\n') return p + 1;
  if (end - p >= 2 && p[0] == '\r' && p[1] == '\n') return p + 2;
  return nullptr;
}

// A plain integer value at p (blanks before it already stepped over): an
// optional sign and 1 to max_digits digits, ended by a character that ends a
// value. Moves p past the digits; false when the shape differs.
template <class T>
bool scan_plain_value(const char*& p, const char* end, int max_digits, T& value) {
  bool negative = false;
  if (p != end && (*p == '-' || *p == '+')) negative = *p++ == '-';
  std::int64_t magnitude = 0;
  int digits = 0;
  while (p != end && is_digit(*p)) {
    if (++digits > max_digits) return false;
    magnitude = magnitude * 10 + (*p++ - '0');
  }
  if (digits == 0 || p == end || !ends_value(*p)) return false;
  const std::int64_t signed_value = negative ? -magnitude : magnitude;
  if (signed_value < std::numeric_limits<T>::min() || signed_value > std::numeric_limits<T>::max()) return false;
  value = static_cast<T>(signed_value);
  return true;
}

const char* skip_blanks(const char* p, const char* end) {
  while (p != end && is_blank(*p)) ++p;
  return p;
}

}  // namespace

std::size_t read_plain_integer_records(std::int16_t unit, std::span<std::int32_t> values) {
  RecordSource* source = lane_source(unit);
  if (source == nullptr || values.empty()) return 0;
  const std::string_view lines = source->buffered_lines();
  const std::size_t longest = source->longest_record();
  const char* const begin = lines.data();
  const char* const end = begin + lines.size();
  const char* line = begin;
  const char* last = begin;
  std::size_t taken = 0;
  while (taken < values.size()) {
    const char* p = skip_blanks(line, end);
    std::int32_t value = 0;
    if (!scan_plain_value(p, end, 9, value)) break;
    // Most value records end right after their digits.
    const char* next = record_end_at(p, end);
    if (next == nullptr || static_cast<std::size_t>(next - line) > longest) next = line_end(line, p, end, longest);
    if (next == nullptr) break;
    values[taken++] = value;
    last = line;
    line = next;
  }
  if (taken > 0)
    source->take_lines(static_cast<std::size_t>(last - begin), static_cast<std::size_t>(line - begin), taken);
  return taken;
}

bool read_plain_integer_record(std::int16_t unit, std::span<std::int16_t> values) {
  RecordSource* source = lane_source(unit);
  if (source == nullptr || values.empty()) return false;
  const std::string_view lines = source->buffered_lines();
  const char* const begin = lines.data();
  const char* const end = begin + lines.size();
  // The values are kept aside until the whole record has the shape.
  std::array<std::int16_t, max_items> scanned{};
  if (values.size() > scanned.size()) return false;
  const char* p = begin;
  for (std::size_t i = 0; i < values.size(); ++i) {
    p = skip_blanks(p, end);
    // One comma between two values separates them; a comma first is a null.
    if (i > 0 && p != end && *p == ',') p = skip_blanks(p + 1, end);
    if (!scan_plain_value(p, end, 5, scanned[i])) return false;
  }
  const char* next = line_end(begin, p, end, source->longest_record());
  if (next == nullptr) return false;
  std::copy_n(scanned.begin(), values.size(), values.begin());
  source->take_lines(0, static_cast<std::size_t>(next - begin), 1);
  return true;
}

bool read_plain_integer_fields(std::int16_t unit, std::span<const std::uint8_t> widths,
                               std::span<std::int16_t> values) {
  RecordSource* source = lane_source(unit);
  if (source == nullptr) return false;
  std::array<std::int16_t, max_items> scanned{};
  if (values.size() > scanned.size() || widths.size() < values.size()) return false;
  std::size_t columns = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (widths[i] > 4) return false;
    columns += widths[i];
  }
  const std::string_view lines = source->buffered_lines();
  const char* const begin = lines.data();
  const char* const end = begin + lines.size();
  // The record's readable part within the fields' columns: digits and blanks
  // only, and the record must end right there (a CR or LF may end it early,
  // the fields after it being blank), so nothing beyond is left unlooked at.
  const std::size_t available = std::min(columns, lines.size());
  std::size_t length = 0;
  while (length < available && (begin[length] == ' ' || is_digit(begin[length]))) ++length;
  const char* next = record_end_at(begin + length, end);
  if (next == nullptr || static_cast<std::size_t>(next - begin) > source->longest_record()) return false;
  std::size_t column = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::size_t field_end = std::min(column + widths[i], length);
    std::int16_t value = 0;
    for (; column < field_end; ++column)
      if (begin[column] != ' ') value = static_cast<std::int16_t>(value * 10 + (begin[column] - '0'));
    scanned[i] = value;
  }
  std::copy_n(scanned.begin(), values.size(), values.begin());
  source->take_lines(0, static_cast<std::size_t>(next - begin), 1);
  return true;
}

bool read_plain_decimal_field(std::string_view field, float& value) {
  return fast_lanes_on() && field_input::read_plain_decimal(field, value);
}

}  // namespace precipconv
