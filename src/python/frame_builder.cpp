#include "python/frame_builder.h"

namespace precipconv {

void FrameBuilder::take_day(const Day& day) {
  days.push_back(day.number);
  hours.insert(hours.end(), day.hours.begin(), day.hours.end());
  totals.push_back(day.hours_sum());
  statuses.push_back(static_cast<std::uint8_t>(day.wet() ? DayStatus::wet : DayStatus::dry));
  stated_totals.push_back(day.stated_total != nullptr ? day.stated_total->stated : 0);
  stated_differs.push_back(day.stated_total != nullptr ? 1 : 0);
}

void FrameBuilder::take_missing(std::int32_t first, std::int32_t count) {
  for (std::int32_t day = first; day < first + count; ++day) {
    days.push_back(day);
    hours.insert(hours.end(), hours_per_day, 0);
    totals.push_back(0);
    statuses.push_back(static_cast<std::uint8_t>(DayStatus::missing));
    stated_totals.push_back(0);
    stated_differs.push_back(0);
  }
}

}  // namespace precipconv
