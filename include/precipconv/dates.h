#pragma once
// Day numbers and dates: day 1 is 1 January 1900, and every year divisible
// by 4 is a leap year (1900 and 2100 too). Pure functions, safe anywhere.
#include <cstdint>

namespace precipconv {

struct Date {
  std::int32_t year = 0;
  std::int32_t month = 0;  // 1 to 12
  std::int32_t day = 0;    // 1 to 31
};

// The date of day `number`, which must be at least 1.
Date date_of_day(std::int32_t number);

// The day number of a date from 1 January 1900 on; 0 for a date that does
// not exist in this calendar.
std::int32_t day_of_date(const Date& date);

bool is_leap_year(std::int32_t year);

}  // namespace precipconv
