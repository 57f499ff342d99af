#pragma once
// The fast lane of the daily writer for the common day: whole hours, exact
// as real32 values, in the years 1000 to 9999. Its record is built in place in
// the output unit's buffer and its date carried on from the day before.
#include <array>
#include <cstdint>

#include "output/calendar.h"
#include "output/daily_writer.h"

namespace precipconv {

class OutputSession;

// The date of the day taken last by the lane, to step to the next day
// without working the date out from the day number, and, while its year is
// 1000 to 9999, its texts: the date text and the day record's first
// characters up to the day ("YYYY M ", padded with separators to 8), so a
// step within a month rewrites only the day's two digits.
struct CarriedDate {
  std::int32_t day = 0;  // 0 before the first
  CalendarDate date;
  DateText text{};
  std::array<char, 8> record_start{};
  std::uint8_t record_start_length = 0;
};

// The most a whole hour may be either side of 0 for the lane: its real32 is
// the integer itself, so its text is the integer's digits.
inline constexpr std::int32_t exact_hour_limit = 1 << 24;

// Within this either side, 24 hours and every partial sum of them stay below
// 2^24, so the real32 total the writer adds up hour by hour is the exact
// integer sum.
inline constexpr std::int32_t moderate_hour_limit = exact_hour_limit / 24;

// Takes the day (day > 0) exactly as the writer's general path takes it:
// counted, heard by the listener, and a wet day shown on the progress line
// and written. False, with nothing done, when an hour is beyond
// exact_hour_limit or the day's year is outside 1000 to 9999.
bool add_whole_day(OutputSession& session, std::int16_t unit, std::int32_t day, DayHours hours);

}  // namespace precipconv
