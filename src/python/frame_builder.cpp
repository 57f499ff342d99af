/*
 * Lays a record out as parallel columns with one row a day. Both a delivered day and each day of a
 * missing run append one entry to every column, so an index means the same day in all of them.
 */
#include "python/frame_builder.h"

namespace precipconv {

void FrameBuilder::reserve(std::size_t days_to_come) {
  days.reserve(days_to_come);
  for (std::vector<std::int32_t>& column : hours) column.reserve(days_to_come);
  totals.reserve(days_to_come);
  statuses.reserve(days_to_come);
  stated_totals.reserve(days_to_come);
  stated_differs.reserve(days_to_come);
}

void FrameBuilder::take_day(const Day& day) {
  days.push_back(day.number);
  for (std::size_t hour = 0; hour < hours_per_day; ++hour) hours[hour].push_back(day.hours[hour]);
  totals.push_back(day.hours_sum());
  statuses.push_back(static_cast<std::uint8_t>(day.wet() ? DayStatus::wet : DayStatus::dry));
  // Without a stated total the row holds 0, and the flag 0 in stated_differs tells it from a
  // stated total of 0.
  stated_totals.push_back(day.stated_total != nullptr ? day.stated_total->stated : 0);
  stated_differs.push_back(day.stated_total != nullptr ? 1 : 0);
}

void FrameBuilder::take_missing(std::int32_t first, std::int32_t count) {
  for (std::int32_t day = first; day < first + count; ++day) {
    days.push_back(day);
    for (std::vector<std::int32_t>& column : hours) column.push_back(0);
    totals.push_back(0);
    statuses.push_back(static_cast<std::uint8_t>(DayStatus::missing));
    stated_totals.push_back(0);
    stated_differs.push_back(0);
  }
}

}  // namespace precipconv
