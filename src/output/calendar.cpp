#include "output/calendar.h"

#include <limits>
#include <span>

#include "record_io/transfer.h"

namespace precipconv {

namespace {

constexpr std::array<std::int16_t, 12> month_lengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr std::array<std::int16_t, 12> days_before_month = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

constexpr std::int32_t first_year = 1900;
constexpr std::int32_t days_in_common_year = 365;
constexpr std::int32_t days_in_leap_year = 366;
// Every year divisible by 4 is a leap year and 1900 is one of them, so the
// calendar repeats every four years from day 1 on: a leap year, then three
// common years.
constexpr std::int32_t days_in_leap_cycle = 4 * days_in_common_year + 1;

constexpr Layout date_layout = make_layout("I4, I2.2, I2.2");

// The year convention: a year below 1000 stands for 1900 plus the year.
std::int16_t full_year(std::int16_t year) {
  return year < 1000 ? static_cast<std::int16_t>(first_year + year) : year;
}

bool is_month(std::int16_t month) { return month >= 1 && month <= 12; }

std::size_t month_index(std::int16_t month) { return static_cast<std::size_t>(month - 1); }

void put_digits(std::int32_t value, char* out, int count) {
  for (int i = count - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

// A year of four digits and a month and day of two each show in the layout's
// fields as their plain digits: the common date text without the layout.
bool write_plain_date_text(std::int16_t year, std::int16_t month, std::int16_t day, DateText& text) {
  if (year < 1000 || year > 9999 || month < 0 || month > 99 || day < 0 || day > 99) return false;
  put_digits(year, text.data(), 4);
  put_digits(month, text.data() + 4, 2);
  put_digits(day, text.data() + 6, 2);
  return true;
}

}  // namespace

std::int16_t days_in_month(std::int16_t year, std::int16_t month) {
  if (!is_month(month)) return 0;
  const std::int16_t length = month_lengths[month_index(month)];
  return month == 2 && is_leap_year(year) ? static_cast<std::int16_t>(length + 1) : length;
}

std::int32_t day_number(std::int16_t year, std::int16_t month, std::int16_t day) {
  if (!is_month(month) || day < 1 || day > 31) return 0;
  // An int16 year keeps every term well inside the int32 range.
  const std::int32_t y = full_year(year);
  // (y - 1897) / 4, truncated toward zero, counts the leap years from 1900 up
  // to the year before y.
  std::int32_t n = (y - first_year) * days_in_common_year + (y - 1897) / 4 +
                   days_before_month[month_index(month)] + day;
  if (is_leap_year(y) && month > 2) ++n;
  return n;
}

void date_from_day_number(std::int32_t n, std::int16_t& year, std::int16_t& month, std::int16_t& day) {
  if (n <= 0) return;
  const std::int32_t days_since_start = n - 1;
  const std::int32_t cycles = days_since_start / days_in_leap_cycle;
  std::int32_t day_of_year = days_since_start % days_in_leap_cycle;  // 0-based
  std::int32_t year_in_cycle = 0;
  if (day_of_year >= days_in_leap_year) {
    day_of_year -= days_in_leap_year;
    year_in_cycle = 1 + day_of_year / days_in_common_year;
    day_of_year %= days_in_common_year;
  }
  const std::int32_t y = first_year + 4 * cycles + year_in_cycle;
  // Beyond the last year an int16 holds, there is no date to give.
  if (y > std::numeric_limits<std::int16_t>::max()) return;

  std::int16_t m = 1;
  for (;;) {
    const std::int32_t length = days_in_month(static_cast<std::int16_t>(y), m);
    if (day_of_year < length) break;
    day_of_year -= length;
    ++m;
  }
  year = static_cast<std::int16_t>(y);
  month = m;
  day = static_cast<std::int16_t>(day_of_year + 1);
}

DateText date_text(std::int32_t n, CalendarDate& retained) {
  date_from_day_number(n, retained.year, retained.month, retained.day);
  return ymd_text(retained.year, retained.month, retained.day);
}

DateText ymd_text(std::int16_t year, std::int16_t month, std::int16_t day) {
  DateText text;
  if (write_plain_date_text(full_year(year), month, day, text)) return text;
  write_fields(std::span<char>(text), date_layout, {full_year(year), month, day});
  return text;
}

}  // namespace precipconv
