#pragma once
// The daily record writer: counts the days of a conversion, writes the wet
// ones, shows progress and prints the summary.
#include <cstdint>
#include <span>

namespace precipconv {

enum class WriterMode : std::int16_t { start = 0, add_day = 1, finish = 2 };

using DayHours = std::span<const std::int32_t, 24>;

// start: resets the counts of a conversion. add_day: takes one day (hours 1 to
// 24 in hundredths of an inch). finish: prints the summary. `unit`, `day` and
// `hours` are read in add_day only. The counts live in the current output
// session, which also says whether the console shows progress and summary.
void daily_writer(std::int16_t unit, std::int32_t day, DayHours hours, WriterMode mode);

}  // namespace precipconv
