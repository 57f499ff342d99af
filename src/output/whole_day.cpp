#include "output/whole_day.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <tuple>

#include "kernels/integer_text.h"
#include "kernels/small_integer_texts.h"
#include "output/day_delivery.h"
#include "output/output_session.h"
#include "output/progress_display.h"
#include "output/value_text.h"
#include "record_io/record_room.h"
#include "record_io/transfer.h"

namespace precipconv {

namespace {

// "YYYY MM DD " and 24 hours of at most 9 characters and a separator, and
// the four bytes a value text may copy beyond its length.
constexpr std::size_t record_room_size = 11 + 24 * 10 + 4;

// Every hour within `limit` either side: told by the hours' bits (hour_bits),
// or by the smallest and the largest. (A plain loop over the fixed 24 hours,
// which the compiler turns into vector operations.)
bool hours_within(HourValues hours, std::uint32_t bits, std::int32_t limit) {
  if (bits <= static_cast<std::uint32_t>(limit)) return true;
  std::int32_t lowest = hours[0];
  std::int32_t highest = hours[0];
  for (const std::int32_t h : hours) {
    lowest = std::min(lowest, h);
    highest = std::max(highest, h);
  }
  return lowest >= -limit && highest <= limit;
}

constexpr std::int16_t first_text_year = 1000;
constexpr std::int16_t last_text_year = 9999;

// The texts of the carried date, as ymd_text and the record's value texts
// give them, for a year of four digits.
void write_carried_texts(CarriedDate& carried) {
  const CalendarDate& c = carried.date;
  if (c.year < first_text_year || c.year > last_text_year) return;
  carried.text = ymd_text(c.year, c.month, c.day);
  carried.record_start.fill(value_separator);
  std::memcpy(carried.record_start.data(), carried.text.data(), 4);
  constexpr std::size_t month_column = 5;
  static_assert(std::tuple_size_v<decltype(CarriedDate::record_start)> >= month_column + sizeof(std::uint32_t));
  carried.record_start_length = static_cast<std::uint8_t>(
      month_column + put_small_integer_and_separator<value_separator>(c.month, carried.record_start.data() + month_column));
}

// Carries the date on to `day`: the day after the carried one stepped to,
// any other worked out from its day number. A year beyond an int16 leaves
// the date 0. A step within a month rewrites only the day's digits.
void carry_date_to(CarriedDate& carried, std::int32_t day) {
  CalendarDate& c = carried.date;
  const bool next_day = carried.day != 0 && day == carried.day + 1;
  carried.day = day;
  if (next_day && c.day < carried.month_length) {
    ++c.day;  // 2 to 31
    std::memcpy(carried.text.data() + 6, two_digit_texts[static_cast<std::size_t>(c.day)].data(), 2);
    return;
  }
  if (next_day) {
    c.day = 1;
    if (c.month < 12) {
      ++c.month;
    } else {
      c.month = 1;
      ++c.year;
    }
  } else {
    std::int16_t year = 0;
    std::int16_t month = 0;
    std::int16_t day_of_month = 0;
    date_from_day_number(day, year, month, day_of_month);
    c.year = year;
    c.month = month;
    c.day = day_of_month;
  }
  carried.month_length = days_in_month(c.year, c.month);
  write_carried_texts(carried);
}

// The record as the general path writes it: the year's four digits, the
// month and day without leading zeros, the hours, one separator between two.
// With `all_small` every hour is below 1000 and its text comes from the table
// without a look at its size.
std::size_t put_day_record(const CarriedDate& carried, HourValues hours, bool all_small, char* out) {
  std::memcpy(out, carried.record_start.data(), record_start_columns);
  std::size_t length = carried.record_start_length;
  length += put_small_integer_and_separator<value_separator>(carried.date.day, out + length);
  // Unrolled: no loop branch to mispredict at the day's end.
  if (all_small) {
#pragma GCC unroll 12
    for (std::size_t i = 0; i < hours.size(); i += 2)
      length += put_two_small_integers_and_separators<value_separator>(hours[i], hours[i + 1], out + length);
  } else {
#pragma GCC unroll 24
    for (const std::int32_t h : hours) length += put_integer_and_separator<value_separator>(h, out + length);
  }
  return length - 1;  // without the last separator
}

void write_day_record(std::int16_t unit, RecordSink* sink, const CarriedDate& carried, HourValues hours,
                      bool all_small) {
  RecordRoom room(sink, record_room_size);
  if (room.data() != nullptr) {
    room.end(put_day_record(carried, hours, all_small, room.data()));
    return;
  }
  std::array<char, record_room_size> record;
  write_record(unit, std::string_view(record.data(), put_day_record(carried, hours, all_small, record.data())));
}

}  // namespace

bool write_whole_day(OutputSession& session, std::int16_t unit, RecordSink* sink, const Day& day,
                     std::uint32_t bits) {
  CarriedDate& carried = session.carried_date;
  // A dry day writes nothing on either path; its date is carried all the same
  // (the carried date is right whatever the day before it was), so the next
  // day steps on from it.
  if (!day.wet()) {
    carry_date_to(carried, day.number);
    return true;
  }
  if (!hours_within(day.hours, bits, exact_hour_limit)) return false;
  carry_date_to(carried, day.number);
  const CalendarDate& d = carried.date;
  if (d.year < first_text_year || d.year > last_text_year) return false;
  // What date_text would have retained for this day.
  session.retained_date.year = d.year;
  session.retained_date.month = d.month;
  session.retained_date.day = d.day;
  if (session.settings().console_reports) show_progress(carried.text, true, session.settings().console_listener);
  write_day_record(unit, sink, carried, day.hours, bits < small_integer_count);
  return true;
}

}  // namespace precipconv
