#include "netcdf_output/time_axis.h"

namespace precipconv {

namespace {

// Day 1 is 1 January 1900; 1900 has a 29 February in the program's calendar.
constexpr std::int32_t first_shared_day = 61;  // 1 March 1900
// 200 years hold 50 leap days (1900 to 2096), so 1 January 2100 is day
// 73051 and 28 February 2100 is 58 days later.
constexpr std::int32_t last_shared_day = 73109;

constexpr TimeAxis standard_axis{"standard", "days since 1900-03-01 00:00:00", first_shared_day};
constexpr TimeAxis julian_axis{"julian", "days since 1900-01-01 00:00:00", 1};

}  // namespace

TimeAxis time_axis_for(std::int32_t first, std::int32_t last) {
  const bool shared = first >= first_shared_day && last <= last_shared_day;
  return shared ? standard_axis : julian_axis;
}

}  // namespace precipconv
