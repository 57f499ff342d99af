#include "output/daily_writer.h"

#include <algorithm>
#include <array>

#include "kernels/character_classes.h"
#include "kernels/digit_values.h"
#include "output/calendar.h"
#include "output/progress_display.h"
#include "output/output_session.h"
#include "output/value_text.h"
#include "output/whole_day.h"
#include "record_io/fast_lanes.h"
#include "record_io/transfer.h"
#include "record_io/unit_table.h"

namespace precipconv {

namespace {

constexpr Layout date_fields_layout = make_layout("F4.0, F2.0, F2.0");

// A day record: year, month, day of the month, then hours 1 to 24.
constexpr std::size_t date_values = 3;
constexpr std::int16_t record_length = 27;
using RecordValues = std::array<float, record_length>;

// The hours enter the record as real32 values.
void fill_hours(HourValues hours, RecordValues& values) {
  for (std::size_t i = 0; i < hours.size(); ++i) values[date_values + i] = static_cast<float>(hours[i]);
}

// The fast lane of the date read back: a text of eight digits reads as its
// plain numbers under F4.0, F2.0, F2.0.
bool read_plain_date(const DateText& text, RecordValues& values) {
  constexpr std::array<std::size_t, date_values> widths = {4, 2, 2};
  for (const char c : text)
    if (!is_decimal_digit(c)) return false;
  std::size_t column = 0;
  for (std::size_t field = 0; field < date_values; column += widths[field++])
    values[field] = static_cast<float>(digits_value<std::int32_t>(text.data() + column, widths[field]));
  return true;
}

// Year, month and day of the month as numbers, read back from the date text
// (19480704 gives 1948, 7 and 4). A year beyond 9999 does not fit the text's
// four columns; its numbers are then taken from the day number itself.
void fill_date(std::int32_t day, const DateText& text, RecordValues& values, bool lanes) {
  if (lanes && read_plain_date(text, values)) return;
  const IoStatus status =
      read_fields(std::span<const char>(text), date_fields_layout, {values[0], values[1], values[2]}, with_status);
  if (status == io_status::done) return;
  std::int16_t year = 0;
  std::int16_t month = 0;
  std::int16_t day_of_month = 0;
  date_from_day_number(day, year, month, day_of_month);
  values[0] = static_cast<float>(year);
  values[1] = static_cast<float>(month);
  values[2] = static_cast<float>(day_of_month);
}

}  // namespace

void DailyTextWriter::take_day(const Day& day, std::uint32_t bits) {
  // The switch of the fast lanes, asked once for the day.
  const bool lanes = fast_lanes_on();
  if (lanes) {
    if (sink_ == nullptr) sink_ = unit_sink(unit_);
    if (write_whole_day(session_, unit_, sink_, day, bits)) return;
  }
  write_general(day, lanes);
}

void DailyTextWriter::write_general(const Day& day, bool lanes) {
  if (!day.wet()) return;
  // The hours are set here, the date by fill_date: no clearing per day.
  RecordValues values;
  fill_hours(day.hours, values);
  const DateText text = date_text(day.number, session_.retained_date);
  if (session_.settings().console_reports) show_progress(text, lanes, session_.settings().console_listener);
  fill_date(day.number, text, values, lanes);
  write_value_line(unit_, values, record_length);
}

}  // namespace precipconv
