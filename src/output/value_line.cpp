#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "output/value_text.h"
#include "record_io/fast_lanes.h"
#include "record_io/transfer.h"

namespace precipconv {

namespace {

// The line buffer: each value adds at most value_width + 1 characters, and the
// buffer is written out once it holds continuation_length, so it never passes
// continuation_length + value_width.
constexpr std::size_t line_capacity = 550;
constexpr std::size_t continuation_length = 500;
constexpr Layout record_layout = make_layout("550A1");

using LineBuffer = std::array<char, line_capacity>;

// Writes the first length - 1 characters (the trailing separator left out) as
// one record; with length 1 or 0 the record is empty.
void write_buffer_record(std::int16_t unit, const LineBuffer& buffer, std::size_t length) {
  if (fast_lanes_on()) {
    write_record(unit, std::string_view(buffer.data(), length <= 1 ? 0 : length - 1));
    return;
  }
  if (length <= 1) {
    write_fields(unit, record_layout, {});
    return;
  }
  write_fields(unit, record_layout, {OutItem::characters(std::string_view(buffer.data(), length - 1))});
}

// The value's text without its blanks.
void append_value_text(float value, LineBuffer& buffer, std::size_t& length) {
  if (fast_lanes_on()) {
    if (const std::size_t n = whole_value_chars(value, buffer.data() + length)) {
      length += n;
      return;
    }
  }
  ValueText text;
  value_text(value, value_width, text);
  for (const char c : text)
    if (c != value_separator) buffer[length++] = c;
}

}  // namespace

void write_value_line(std::int16_t unit, std::span<const float> values, std::int16_t count) {
  const std::size_t value_count = count < 1 ? 0 : std::min(values.size(), static_cast<std::size_t>(count));
  LineBuffer buffer;
  std::size_t length = 0;
  for (std::size_t j = 0; j < value_count; ++j) {
    append_value_text(values[j], buffer, length);
    buffer[length++] = value_separator;
    const bool is_last = j + 1 == value_count;
    if (length >= continuation_length && !is_last) {
      write_buffer_record(unit, buffer, length);
      // The continuation record begins with a blank.
      buffer[0] = value_separator;
      length = 1;
    }
  }
  write_buffer_record(unit, buffer, length);
}

}  // namespace precipconv
