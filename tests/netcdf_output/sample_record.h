#pragma once
// A small record fed to a day sink, shared by the unit tests and the program
// that writes the files the xarray check opens. From day `first` (27 February
// of a leap year) on:
//   27 Feb  wet: hour 3 = 5, hour 4 = 12
//   28 Feb  dry
//   29 Feb  wet: hour 24 = 7, with a stated total of 9 (as Earth Info states one)
//   1 Mar, 2 Mar  missing
//   3 Mar   wet: hour 1 = 1, hour 2 = 29
#include <array>
#include <cstdint>

#include "precipconv/day.h"

namespace precipconv::testing {

inline constexpr std::int32_t sample_days = 6;

struct SampleHour {
  std::int32_t day_offset;
  std::size_t hour;  // 1 to 24
  std::int32_t value;
};
inline constexpr std::array<SampleHour, 5> sample_wet_hours{{{0, 3, 5}, {0, 4, 12}, {2, 24, 7}, {5, 1, 1}, {5, 2, 29}}};
inline constexpr std::int64_t sample_stated_total = 9;

// Feeds the record to `sink` and finishes it.
void feed_sample_record(DaySink& sink, std::int32_t first);

// Delivers one day of the given hours (hundredths) to `sink`.
void deliver_day(DaySink& sink, std::int32_t number, const std::array<std::int32_t, hours_per_day>& hours,
                 const StatedTotal* stated = nullptr);

}  // namespace precipconv::testing
