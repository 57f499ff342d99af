#pragma once
// The day counts of one conversion and the summary printed from them.
#include <cstdint>

namespace precipconv {

struct DayCounts {
  std::int32_t days_positive = 0;  // days written: their total is not 0
  std::int32_t days_zero = 0;      // days whose total is exactly 0
  std::int32_t first_day = 0;      // day number of the first day counted; 0 for none yet
  std::int32_t last_day = 0;       // day number of the day counted last
};

// The days from the first to the last day that were not counted; negative
// when days were delivered twice. 0 when no day was counted.
std::int64_t days_missing(const DayCounts& counts);

// The six console records: an empty one, " File Conversion Complete", the
// date range and the three counts.
void write_conversion_summary(const DayCounts& counts);

}  // namespace precipconv
