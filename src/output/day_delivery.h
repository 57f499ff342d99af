#pragma once
// Where a reader hands its days: each day is counted once here (the summary's
// counts, the first and last day, the days the input lacks) and then handed,
// as a value, to every sink of the conversion in turn.
#include <cstdint>
#include <span>
#include <vector>

#include "output/conversion_summary.h"
#include "precipconv/day.h"

namespace precipconv {

// Within this either side of 0, 24 hours and every partial sum of them stay
// below 2^24, so the single-precision total is the exact integer sum.
inline constexpr std::int32_t moderate_hour_limit = (1 << 24) / 24;

// The hours' bits ORed together: no smaller than any hour of a day without a
// negative one (the common day), so when no larger than a bound they show at
// once that every hour lies from 0 to it. Worked out once a day, for the
// total and the daily writer. (A plain loop over the fixed 24 hours, which
// the compiler turns into vector operations.)
inline std::uint32_t hour_bits(HourValues hours) {
  std::uint32_t bits = 0;
  for (const std::int32_t h : hours) bits |= static_cast<std::uint32_t>(h);
  return bits;
}

// The total of the hours added up in single precision, hour by hour, as the
// daily file defines a wet day (5 and -5 make a dry day); `bits` is
// hour_bits(hours).
float single_precision_total(HourValues hours, std::uint32_t bits);

class DailyTextWriter;

class DayDelivery {
 public:
  // `daily` (may be null) is the daily text file's writer, taken first and
  // called directly: it takes every day of the common conversion, so the call
  // is worth making without the detour of a virtual one.
  DayDelivery(DailyTextWriter* daily, std::span<DaySink* const> sinks)
      : daily_(daily), sinks_(sinks.begin(), sinks.end()) {}
  explicit DayDelivery(std::span<DaySink* const> sinks) : DayDelivery(nullptr, sinks) {}

  // A day of the input, hours 1 to 24 in hundredths of an inch. A day number
  // of 0 or less is no date: nothing is counted or handed on.
  void deliver(std::int32_t day, HourValues hours, const StatedTotal* stated_total = nullptr) {
    if (day <= 0) return;
    // The days between the day delivered last and this one are missing; a
    // day that repeats or goes back leaves none.
    if (counts_.first_day != 0 && day - 1 > counts_.last_day) hand_missing(counts_.last_day + 1, day - 1 - counts_.last_day);
    const std::uint32_t bits = hour_bits(hours);
    hand_on(Day{day, hours, single_precision_total(hours, bits), stated_total}, bits);
  }
  // The input has been read to its end: every sink is told.
  void finish();

  const DayCounts& counts() const { return counts_; }

 private:
  void hand_missing(std::int32_t first, std::int32_t count);
  void hand_on(const Day& day, std::uint32_t bits);

  DayCounts counts_;
  DailyTextWriter* daily_;
  std::vector<DaySink*> sinks_;
};

}  // namespace precipconv
