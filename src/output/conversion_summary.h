#pragma once
// The day counts of one conversion and the summary printed from them.
#include <cstdint>

#include "output/calendar.h"
#include "precipconv/day.h"

namespace precipconv {

// The days from the first to the last day that were not counted; negative
// when days were delivered twice. 0 when no day was counted.
std::int64_t days_missing(const DayCounts& counts);

// The six console records: an empty one, " File Conversion Complete", the
// date range and the three counts.
void write_conversion_summary(const DayCounts& counts, CalendarDate& retained_date);

}  // namespace precipconv
