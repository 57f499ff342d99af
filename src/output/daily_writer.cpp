#include "output/daily_writer.h"

#include <algorithm>
#include <array>

#include "output/calendar.h"
#include "output/conversion_summary.h"
#include "output/day_bookkeeping.h"
#include "output/output_session.h"
#include "output/value_text.h"
#include "output/whole_day.h"
#include "record_io/fast_lanes.h"
#include "record_io/transfer.h"

namespace precipconv {

namespace {

constexpr Layout date_fields_layout = make_layout("F4.0, F2.0, F2.0");

// A day record: year, month, day of the month, then hours 1 to 24.
constexpr std::size_t date_values = 3;
constexpr std::int16_t record_length = 27;
using RecordValues = std::array<float, record_length>;

DayCounts& counts() { return current_output().counts; }

// The hours enter the record as real32 values, and the total is rounded to
// real32 after every addition, so 5 and -5 make a dry day.
float fill_hours(DayHours hours, RecordValues& values) {
  float total = 0.0f;
  for (std::size_t i = 0; i < hours.size(); ++i) {
    const auto amount = static_cast<float>(hours[i]);
    values[date_values + i] = amount;
    total = total + amount;
  }
  return total;
}

// The fast lane of the date read back: a text of eight digits reads as its
// plain numbers under F4.0, F2.0, F2.0.
bool read_plain_date(const DateText& text, RecordValues& values) {
  std::array<std::int32_t, date_values> numbers{};
  constexpr std::array<std::size_t, date_values> widths = {4, 2, 2};
  std::size_t column = 0;
  for (std::size_t field = 0; field < date_values; ++field) {
    for (std::size_t i = 0; i < widths[field]; ++i, ++column) {
      const char c = text[column];
      if (c < '0' || c > '9') return false;
      numbers[field] = numbers[field] * 10 + (c - '0');
    }
  }
  for (std::size_t field = 0; field < date_values; ++field) values[field] = static_cast<float>(numbers[field]);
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

void start_conversion() { counts() = DayCounts{}; }

void add_day(std::int16_t unit, std::int32_t day, DayHours hours) {
  // A day number of 0 or less is no date: nothing is written or counted.
  if (day <= 0) return;
  OutputSession& session = current_output();
  // The switch of the fast lanes, asked once for the day.
  const bool lanes = fast_lanes_on();
  if (lanes && add_whole_day(session, unit, day, hours)) return;
  // The hours are set here, the date by fill_date: no clearing per day.
  RecordValues values;
  if (!count_day(session, day, fill_hours(hours, values))) return;
  const DateText text = date_text(day);
  if (session.settings().console_reports) show_progress(text, lanes);
  fill_date(day, text, values, lanes);
  write_value_line(unit, values, record_length);
}

}  // namespace

void daily_writer(std::int16_t unit, std::int32_t day, DayHours hours, WriterMode mode) {
  switch (mode) {
    case WriterMode::start: start_conversion(); break;
    case WriterMode::add_day: add_day(unit, day, hours); break;
    default:
      if (current_output().settings().console_reports) write_conversion_summary(counts());
      break;
  }
}

}  // namespace precipconv
