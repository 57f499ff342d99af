#pragma once
// The time axis of a station file: which calendar carries the record's days
// and how a day number becomes a time value.
//
// The program's calendar makes every year divisible by 4 a leap year. From
// 1 March 1900 to 28 February 2100 it agrees day for day with the standard
// (Gregorian) calendar, so a record inside that range is written with the
// standard calendar, which xarray and pandas decode to ordinary datetime64
// values. A record that reaches outside it (29 February 1900 or 2100, or
// years beyond 2100) is written with the Julian calendar, whose leap rule is
// exactly the program's: xarray decodes it to cftime dates with the same
// labels as the daily file.
#include <cstdint>
#include <string_view>

namespace precipconv {

struct TimeAxis {
  std::string_view calendar;  // the CF calendar attribute
  std::string_view units;     // "days since ..." of the axis
  std::int32_t epoch_day;     // the day number whose time value is 0

  std::int32_t time_value(std::int32_t day_number) const { return day_number - epoch_day; }
};

// The axis for a record that spans day numbers first to last.
TimeAxis time_axis_for(std::int32_t first, std::int32_t last);

}  // namespace precipconv
