#pragma once
// A sink that keeps every day of a record in columns, for a data frame: day
// numbers, 24 hours and a total a day, a status and a stated total, missing
// days included as rows without values.
#include <array>
#include <cstdint>
#include <vector>

#include "precipconv/day.h"

namespace precipconv {

enum class DayStatus : std::uint8_t { wet = 0, dry = 1, missing = 2 };

class FrameBuilder final : public DaySink {
 public:
  // Room for `days` rows up front: the columns grow without copies (room
  // that is not used is never touched, so it takes no memory).
  void reserve(std::size_t days);

  void take_day(const Day& day) override;
  void take_missing(std::int32_t first, std::int32_t count) override;

  std::vector<std::int32_t> days;
  std::array<std::vector<std::int32_t>, hours_per_day> hours;  // a column an hour; 0 for a missing day
  std::vector<std::int64_t> totals;
  std::vector<std::uint8_t> statuses;
  std::vector<std::int64_t> stated_totals;  // where stated_differs
  std::vector<std::uint8_t> stated_differs;
};

}  // namespace precipconv
