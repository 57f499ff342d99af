#pragma once
// The fast lane of the daily writer for the common day: whole hours, exact
// as real32 values, in the years 1000 to 9999. Its record is built in place in
// the output unit's buffer and its date carried on from the day before.
#include <array>
#include <cstdint>

#include "output/calendar.h"
#include "precipconv/day.h"

namespace precipconv {

class OutputSession;
class RecordSink;

// The date of the day taken last by the lane, to step to the next day
// without working the date out from the day number, and, while its year is
// 1000 to 9999, its texts: the date text and the day record's first
// characters up to the day ("YYYY M ", padded with separators to 8), so a
// step within a month rewrites only the day's two digits.
inline constexpr std::size_t record_start_columns = 8;

struct CarriedDate {
  std::int32_t day = 0;  // 0 before the first
  CalendarDate date;
  std::int16_t month_length = 0;  // the days of the date's month
  DateText text{};
  // The month's text is copied in as four bytes from column 5 on, so the
  // room runs one byte past the eight columns kept.
  std::array<char, record_start_columns + 1> record_start{};
  std::uint8_t record_start_length = 0;
};

// The most a whole hour may be either side of 0 for the lane: its real32 is
// the integer itself, so its text is the integer's digits.
inline constexpr std::int32_t exact_hour_limit = 1 << 24;

// Writes the day (day number > 0, already counted) exactly as the writer's
// general path would: a wet day shown on the progress line and written.
// False, with nothing written, when an hour is beyond exact_hour_limit or the
// day's year is outside 1000 to 9999. `sink` is the unit's (unit_sink), looked
// up by the caller once for many days; the record is written to the unit
// through the general statements when it lends no room. `bits` is
// hour_bits(day.hours).
bool write_whole_day(OutputSession& session, std::int16_t unit, RecordSink* sink, const Day& day,
                     std::uint32_t bits);

}  // namespace precipconv
