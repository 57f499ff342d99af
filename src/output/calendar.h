#pragma once
// Day numbers (day 1 = 1 January 1900, every year divisible by 4 a leap year),
// dates and their 8-character texts YYYYMMDD.
#include <array>
#include <cstdint>

#include "precipconv/dates.h"

namespace precipconv {

using DateText = std::array<char, 8>;

struct CalendarDate {
  std::int16_t year = 0;
  std::int16_t month = 0;
  std::int16_t day = 0;
};

// The same date as the library's Date, and back: a retained date crosses the
// public entry so (its fields fit an int16, being those of a CalendarDate).
inline Date public_date(const CalendarDate& date) { return {date.year, date.month, date.day}; }
inline CalendarDate calendar_date(const Date& date) {
  return {static_cast<std::int16_t>(date.year), static_cast<std::int16_t>(date.month),
          static_cast<std::int16_t>(date.day)};
}

// Days of the month (0 for a month outside 1 to 12); the year is used unchanged.
std::int16_t days_in_month(std::int16_t year, std::int16_t month);

// A year below 1000 stands for 1900 plus the year. 0 for a month outside 1 to
// 12 or a day outside 1 to 31; years before 1900 give 0 or less.
std::int32_t day_number(std::int16_t year, std::int16_t month, std::int16_t day);

// The day numbers of dates that come in order, as a reader's records give
// them: the number of the month's first day is kept, so a date in the month
// of the one before costs an addition. The numbers are day_number's, which
// grows by one a day within a month.
class DayNumbers {
 public:
  std::int32_t of(std::int16_t year, std::int16_t month, std::int16_t day) {
    if (month < 1 || month > 12 || day < 1 || day > 31) return 0;
    if (year != year_ || month != month_) {
      year_ = year;
      month_ = month;
      month_start_ = day_number(year, month, 1);
    }
    return month_start_ + day - 1;
  }

 private:
  std::int16_t year_ = 0;
  std::int16_t month_ = 0;  // none yet: the first date is worked out
  std::int32_t month_start_ = 0;
};

// Sets year, month and day of day n; leaves them untouched for n <= 0.
void date_from_day_number(std::int32_t n, std::int16_t& year, std::int16_t& month, std::int16_t& day);

// The date text of day n, kept in `retained` as the date produced last; for
// n <= 0 the text of `retained` (19000000 while it is all zero).
DateText date_text(std::int32_t n, CalendarDate& retained);

// YYYYMMDD through the layout I4, I2.2, I2.2 (the year read as a full year).
DateText ymd_text(std::int16_t year, std::int16_t month, std::int16_t day);

}  // namespace precipconv
