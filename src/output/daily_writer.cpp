#include "output/daily_writer.h"

#include <array>
#include <limits>

#include "output/calendar.h"
#include "output/conversion_summary.h"
#include "output/output_session.h"
#include "output/value_text.h"
#include "record_io/transfer.h"

namespace precipconv {

namespace {

constexpr Layout progress_layout = make_layout(R"("+  ", A10)");
constexpr Layout date_fields_layout = make_layout("F4.0, F2.0, F2.0");

// A day record: year, month, day of the month, then hours 1 to 24.
constexpr std::size_t date_values = 3;
constexpr std::int16_t record_length = 27;
using RecordValues = std::array<float, record_length>;

DayCounts& counts() { return current_output().counts; }

// A count that has reached the int32 limit stays there.
void count_one(std::int32_t& count) {
  if (count < std::numeric_limits<std::int32_t>::max()) ++count;
}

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

// Year, month and day of the month as numbers, read back from the date text
// (19480704 gives 1948, 7 and 4). A year beyond 9999 does not fit the text's
// four columns; its numbers are then taken from the day number itself.
void fill_date(std::int32_t day, const DateText& text, RecordValues& values) {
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
  RecordValues values{};
  const float total = fill_hours(hours, values);
  OutputSession& session = current_output();
  DayCounts& c = session.counts;
  if (c.first_day == 0) c.first_day = day;
  c.last_day = day;
  if (session.settings().listener != nullptr) session.settings().listener->day_counted(day, total);
  if (total == 0.0f) {
    count_one(c.days_zero);
    return;
  }
  count_one(c.days_positive);
  const DateText text = date_text(day);
  // "+" returns to the start of the console line: the dates of the written
  // days replace each other on one line.
  if (session.settings().console_reports) write_fields(console, progress_layout, {text});
  fill_date(day, text, values);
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
