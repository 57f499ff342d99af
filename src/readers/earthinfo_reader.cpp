#include "readers/earthinfo_reader.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "output/calendar.h"
#include "output/day_delivery.h"
#include "readers/conversion_report.h"
#include "readers/earthinfo_fields.h"
#include "readers/earthinfo_lane.h"
#include "record_io/fast_lanes.h"
#include "record_io/plain_records.h"
#include "record_io/record_reader.h"
#include "record_io/transfer.h"

// The reader of Earth Info files (earthinfo_fields.h). Every field is located
// within the 256 columns of the line buffer; the numbers themselves are read
// through layouts from copies of their fields. Lines of the common shape take
// the fast lane (earthinfo_lane.h) instead.

namespace precipconv {

using namespace earthinfo;

namespace {

constexpr Layout line_layout = make_layout("A256");
constexpr Layout date_layout = make_layout("I2, 1X, I2, 1X, I4");

// Conversion error codes: the stage of the record being converted.
constexpr std::int16_t finding_date = 1;
constexpr std::int16_t reading_value = 2;
constexpr std::int16_t after_record = 4;
constexpr std::int16_t reading_date = 6;
constexpr std::int16_t after_value = 7;

using LineBuffer = std::array<char, line_columns>;
using DateCopy = std::array<char, date_columns>;
using FieldText = std::array<char, field_columns>;

// The stage reached last. It is kept in the reader session from record to
// record and from one conversion of a dialogue to the next: a read failure
// reports the stage reached last (0 before any record of the run).
void enter_stage(ReaderContext& c, std::int16_t stage) { c.notes.earthinfo_error_code = stage; }

// `index` is the 0-based column of the line where the fault is, or none.
constexpr std::size_t no_column = static_cast<std::size_t>(-1);

// A fault of the line read last, which the general read took: the input unit
// stands right after it.
[[noreturn]] void fail(ReaderContext& c, std::string_view reason, std::size_t index = no_column) {
  const auto column = index == no_column ? 0 : static_cast<std::int32_t>(index + 1);
  stop_with_conversion_error(c.notes, c.notes.earthinfo_error_code, c.input_unit, reason, column);
}

// Index of the first column after the fourth "|" within the line's length.
std::size_t date_field_index(const LineBuffer& line, std::size_t line_length, ReaderContext& c) {
  enter_stage(c, finding_date);
  const char* const end = line.data() + line_length;
  const char* next = line.data();
  for (int bar = 0; bar < leading_fields; ++bar) {
    const void* found = std::memchr(next, separator, static_cast<std::size_t>(end - next));
    if (found == nullptr) fail(c, "fewer than four fields before the date field");
    next = static_cast<const char*>(found) + 1;
  }
  return static_cast<std::size_t>(next - line.data());
}

// Reads the date field and returns its day number; a date that does not
// convert to a day stops the conversion before any value is read.
std::int32_t read_record_day(const LineBuffer& line, std::size_t date_index, ReaderContext& c,
                             std::int16_t trace_flag) {
  enter_stage(c, reading_date);
  if (date_index + date_columns > line_columns) fail(c, "the date field runs past column 256");
  DateCopy date_copy;
  std::memcpy(date_copy.data(), line.data() + date_index, date_columns);
  std::int16_t month = 0;
  std::int16_t day = 0;
  std::int16_t year = 0;
  if (!(fast_lanes_on() && read_plain_date(date_copy.data(), month, day, year)) &&
      read_fields(std::span<const char>(date_copy), date_layout, {month, day, year}, with_status) != 0)
    fail(c, "the date field is not MM/DD/YYYY", date_index);
  if (trace_flag > 0) write_free_form(console, {date_copy});
  const std::int32_t record_day = day_number(year, month, day);
  if (record_day <= 0) fail(c, "the date field is not a day of the calendar", date_index);
  return record_day;
}

void trace_value_field(int field_number, std::size_t field_index, std::size_t bar_index,
                       const FieldText& field_text, float value, std::int32_t hundredths) {
  // Columns counted from 1: the field starts at field_index + 1 and its last
  // column is the one before the closing "|".
  write_free_form(console, {static_cast<std::int16_t>(field_number), static_cast<std::int16_t>(field_index + 1),
                            static_cast<std::int16_t>(bar_index), field_text, value, hundredths});
}

// Converts the 25 value fields that follow the date field; returns with every
// slot filled or stops the conversion.
void read_value_fields(const LineBuffer& line, std::size_t date_index, ReaderContext& c,
                       std::int16_t trace_flag, RecordValues& values) {
  // The "|" closing the date field is skipped without being examined. The
  // stage and the lanes' switch are looked up once for the line.
  std::size_t field_index = date_index + date_columns + 1;
  std::int16_t& stage = c.notes.earthinfo_error_code;
  const bool lanes = fast_lanes_on();
  for (int field = 1; field <= value_fields; ++field) {
    stage = reading_value;
    if (field_index >= line_columns) fail(c, "a value field starts past column 256");
    const void* found = std::memchr(line.data() + field_index, separator, line_columns - field_index);
    if (found == nullptr) fail(c, "a value field has no closing bar", field_index);
    const std::size_t bar_index = static_cast<std::size_t>(static_cast<const char*>(found) - line.data());
    const std::size_t field_length = bar_index - field_index;
    if (field_length > field_columns) fail(c, "a value field runs on past its closing bar", field_index);

    // The general read and the trace take the field blank-padded.
    const std::string_view field_chars(line.data() + field_index, field_length);
    FieldText field_text;
    float value = 0.0f;
    const bool plain = lanes && read_plain_decimal_field(field_chars, value);
    if (!plain || trace_flag > 0) {
      field_text.fill(' ');
      std::memcpy(field_text.data(), field_chars.data(), field_chars.size());
    }
    if (!plain && read_fields(std::span<const char>(field_text), value_layout, {value}, with_status) != 0)
      fail(c, "a value field is not a number", field_index);
    std::int32_t& hundredths = values[static_cast<std::size_t>(field - 1)];
    if (!to_hundredths(value, hundredths)) fail(c, "a value is too large", field_index);
    if (trace_flag > 0) trace_value_field(field, field_index, bar_index, field_text, value, hundredths);

    stage = after_value;
    const std::size_t empty_field_end = bar_index + 1;
    if (empty_field_end >= line_columns || line[empty_field_end] != separator)
      fail(c, "a value field is not followed by an empty field", empty_field_end);
    field_index = empty_field_end + 1;
  }
}

// A mismatch of the hours and the stated total is only reported, and the
// day delivered with both numbers; the sum is exact (24 int32 values may
// exceed the int32 range).
bool check_stated_total(std::int32_t record_day, const RecordValues& values, ReaderContext& c, RecordReader& input,
                        StatedTotal& mismatch) {
  std::int64_t hourly_sum = 0;
  for (int hour = 0; hour < earthinfo::hours_per_day; ++hour) hourly_sum += values[static_cast<std::size_t>(hour)];
  const std::int32_t stated_total = values[earthinfo::hours_per_day];
  if (hourly_sum == stated_total) return false;
  const DateText day_text = c.date_text_of(record_day);
  write_free_form(console);
  write_free_form(console, {"Incorrect Total Precip: ", day_text, hourly_sum, stated_total});
  write_free_form(console);
  report_warning(c.notes, WarningKind::incorrect_total, input.unit(), record_day,
                 "incorrect total on " + std::string(day_text.data(), day_text.size()) + ": the hours add up to " +
                     std::to_string(hourly_sum) + ", the stated total is " + std::to_string(stated_total) +
                     " (hundredths of an inch)");
  mismatch = {hourly_sum, stated_total};
  return true;
}

// Records the day of a line read and delivers it.
void convert_day(std::int32_t record_day, const RecordValues& values, ReaderContext& c, RecordReader& input) {
  enter_stage(c, after_record);
  StatedTotal mismatch;
  const bool differs = check_stated_total(record_day, values, c, input, mismatch);
  c.days.deliver(record_day, HourValues(values.data(), precipconv::hours_per_day), differs ? &mismatch : nullptr);
}

// The lines of the common shape that follow in the input unit's buffer, each
// examined where the unit holds it and read before its day is checked and
// delivered (a warning names its line).
void convert_plain_lines(ReaderContext& c, RecordReader& input, RecordValues& values) {
  std::int32_t record_day = 0;
  while (const std::size_t length = read_plain_day_line(input.buffered_lines(), input.longest_record(), record_day, values)) {
    input.accept_line(length);
    convert_day(record_day, values, c, input);
  }
}

}  // namespace

void earthinfo_reader(ReaderContext& context) {
  RecordReader input(context.input_unit);
  LineBuffer line;
  RecordValues values;
  // The lane writes no trace lines: with the trace on, every line takes the
  // general path.
  const bool plain_lane = context.trace_flag <= 0;
  for (;;) {
    if (plain_lane) convert_plain_lines(context, input, values);
    const IoStatus status = input.read_fields(line_layout, {std::span<char>(line)}, with_status);
    if (status < 0) return;
    if (status > 0) fail(context, "the input cannot be read");
    const std::int16_t line_length = trimmed_length(line);
    if (line_length == 0) continue;

    const std::size_t date_index = date_field_index(line, static_cast<std::size_t>(line_length), context);
    const std::int32_t record_day = read_record_day(line, date_index, context, context.trace_flag);
    read_value_fields(line, date_index, context, context.trace_flag, values);
    convert_day(record_day, values, context, input);
  }
}

}  // namespace precipconv
