#pragma once
// The days of a record as values, and the sinks that take them. A reader
// delivers every day it reads; the conversion counts them, finds the days the
// input lacks and hands both, in order, to every sink of the conversion (the
// daily text file, a CSV or NetCDF file, a picture, a data frame).
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace precipconv {

inline constexpr std::size_t hours_per_day = 24;

// Hours 1 to 24 in hundredths of an inch, as the input gives them.
using HourValues = std::span<const std::int32_t, hours_per_day>;

// A total that the input states for the day (Earth Info) where it differs
// from the exact sum of the hours.
struct StatedTotal {
  std::int64_t hours_sum = 0;
  std::int64_t stated = 0;
};

struct Day {
  std::int32_t number;  // day 1 is 1 January 1900; every year divisible by 4 is a leap year
  HourValues hours;
  // The hours added up in single precision, hour by hour, as the daily file
  // does: the day is wet (written there) when this is not 0.
  float total;
  const StatedTotal* stated_total;  // null when the input states none or it matches

  bool wet() const { return total != 0.0f; }
  // The exact sum of the hours.
  std::int64_t hours_sum() const {
    std::int64_t sum = 0;
    for (const std::int32_t h : hours) sum += h;
    return sum;
  }
};

// The counts of a conversion's days, as its summary gives them.
struct DayCounts {
  std::int32_t days_positive = 0;  // days written: their total is not 0
  std::int32_t days_zero = 0;      // days whose total is exactly 0
  std::int32_t first_day = 0;      // day number of the first day counted; 0 for none yet
  std::int32_t last_day = 0;       // day number of the day counted last
};

// Takes the days of one conversion in the order of delivery. A sink that
// cannot go on throws (an I/O failure as std::system_error); the conversion
// then ends with that failure.
class DaySink {
 public:
  virtual ~DaySink() = default;
  // A day the input holds, dry or wet.
  virtual void take_day(const Day& day) = 0;
  // `count` days from day `first` on that the input does not hold, between
  // the day delivered last and the next one.
  virtual void take_missing(std::int32_t first, std::int32_t count) = 0;
  // The input has been read to its end without an error: the record is whole.
  virtual void finish() {}
};

}  // namespace precipconv
