/*
 * Works out a day's real32 total, counts the day and passes it on, to the daily writer first and
 * then to the other sinks in their order.
 */
#include "output/day_delivery.h"

#include <algorithm>
#include <limits>

#include "output/daily_writer.h"

namespace precipconv {

namespace {

bool moderate_hours(HourValues hours, std::uint32_t bits) {
  // A negative hour sets the top bit and so fails this test. Moderate hours can fail it too:
  // 524288 | 262144 is 786432, above the limit of 699050, so the exact check below decides.
  if (bits <= static_cast<std::uint32_t>(moderate_hour_limit)) return true;
  const auto [lowest, highest] = std::minmax_element(hours.begin(), hours.end());
  return *lowest >= -moderate_hour_limit && *highest <= moderate_hour_limit;
}

// A count that has reached the int32 limit stays there.
void count_one(std::int32_t& count) {
  if (count < std::numeric_limits<std::int32_t>::max()) ++count;
}

}  // namespace

float single_precision_total(HourValues hours, std::uint32_t bits) {
  if (moderate_hours(hours, bits)) {
    std::int32_t sum = 0;
    for (const std::int32_t h : hours) sum += h;
    return static_cast<float>(sum);
  }
  // Larger hours are added in their order, since each step may round: 16777216 + 1 stays 16777216.
  float total = 0.0f;
  for (const std::int32_t h : hours) total = total + static_cast<float>(h);
  return total;
}

void DayDelivery::hand_missing(std::int32_t first, std::int32_t count) {
  for (DaySink* sink : sinks_) sink->take_missing(first, count);
}

void DayDelivery::hand_on(const Day& day, std::uint32_t bits) {
  if (counts_.first_day == 0) counts_.first_day = day.number;
  counts_.last_day = day.number;
  count_one(day.wet() ? counts_.days_positive : counts_.days_zero);
  if (daily_ != nullptr) daily_->take_day(day, bits);
  for (DaySink* sink : sinks_) sink->take_day(day);
}

void DayDelivery::finish() {
  if (daily_ != nullptr) daily_->finish();
  for (DaySink* sink : sinks_) sink->finish();
}

}  // namespace precipconv
