/*
 * Converts between day numbers and dates, with 1 January 1900 as day 1. Both directions rest on
 * every fourth year being a leap year, 1900 included, so they undo each other for valid dates.
 */
#include "precipconv/dates.h"

#include <array>

namespace precipconv {

namespace {

constexpr std::int32_t first_year = 1900;
constexpr std::int32_t days_in_leap_cycle = 4 * 365 + 1;
constexpr std::array<std::int32_t, 12> month_lengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

std::int32_t days_in_month(std::int32_t year, std::int32_t month) {
  const std::int32_t length = month_lengths[static_cast<std::size_t>(month - 1)];
  return month == 2 && is_leap_year(year) ? length + 1 : length;
}

}  // namespace

bool is_leap_year(std::int32_t year) { return year % 4 == 0; }

// Needs a number of at least 1. Day 367 leaves 366 within the first cycle, which becomes day 0 of
// the year after 1900: 1 January 1901.
Date date_of_day(std::int32_t number) {
  const std::int32_t since_start = number - 1;
  std::int32_t day_of_year = since_start % days_in_leap_cycle;
  Date date{first_year + 4 * (since_start / days_in_leap_cycle), 1, 1};
  // A cycle is a leap year, then three common years.
  if (day_of_year >= 366) {
    day_of_year -= 366;
    date.year += 1 + day_of_year / 365;
    day_of_year %= 365;
  }
  while (day_of_year >= days_in_month(date.year, date.month)) day_of_year -= days_in_month(date.year, date.month++);
  date.day = day_of_year + 1;
  return date;
}

std::int32_t day_of_date(const Date& date) {
  if (date.year < first_year || date.month < 1 || date.month > 12 || date.day < 1 ||
      date.day > days_in_month(date.year, date.month))
    return 0;
  // For 1904, 4 years give 1460 days and (4 + 3) / 4 = 1 leap day, so its 1 January is day 1462.
  const std::int32_t years = date.year - first_year;
  // Leap years from 1900 up to the year before: 1900 itself is one.
  std::int32_t number = years * 365 + (years + 3) / 4;
  for (std::int32_t m = 1; m < date.month; ++m) number += days_in_month(date.year, m);
  return number + date.day;
}

}  // namespace precipconv
