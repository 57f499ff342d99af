/*
 * Keeps delivered days in parallel containers indexed by delivery number, and widens the day span
 * and the hour extremes as they arrive. Missing days leave no entry and touch only the span. The
 * queries work on these containers without changing them, and take a delivery number that must
 * already exist.
 */
#include "netcdf_output/day_record.h"

#include <algorithm>
#include <numeric>

namespace precipconv {

void DayRecord::add_day(const Day& day) {
  const auto delivery = static_cast<std::uint32_t>(numbers_.size());
  // Starts a block at deliveries 0, 4096, 8192 and so on. Delivery 4097 is then the second day of
  // the second block, and its hours begin hours_per_day values in.
  if (delivery % days_per_block == 0) hour_blocks_.push_back(std::make_unique<HourBlock>());
  numbers_.push_back(day.number);
  std::copy(day.hours.begin(), day.hours.end(),
            hour_blocks_.back()->begin() + static_cast<std::ptrdiff_t>(delivery % days_per_block * hours_per_day));
  for (const std::int32_t h : day.hours) {
    lowest_hour_ = std::min(lowest_hour_, h);
    highest_hour_ = std::max(highest_hour_, h);
  }
  wet_.push_back(day.wet() ? 1 : 0);
  // Appending keeps stated_ sorted by delivery, which the binary search in stated_total() relies
  // on.
  if (day.stated_total != nullptr) stated_.push_back({delivery, day.stated_total->stated});
  widen_span(day.number, day.number);
}

void DayRecord::add_missing(std::int32_t first, std::int32_t count) {
  if (count <= 0) return;
  // Computed in 64 bits because first + count - 1 can pass the int32 range; the end of the span is
  // then capped at int32 max.
  const std::int64_t last = std::int64_t{first} + count - 1;
  widen_span(first, static_cast<std::int32_t>(std::min<std::int64_t>(last, std::numeric_limits<std::int32_t>::max())));
}

void DayRecord::widen_span(std::int32_t first, std::int32_t last) {
  first_ = std::min(first_, first);
  last_ = std::max(last_, last);
}

std::int64_t DayRecord::span_days() const {
  return first_ > last_ ? 0 : std::int64_t{last_} - first_ + 1;
}

std::vector<std::uint32_t> DayRecord::deliveries_by_day() const {
  std::vector<std::uint32_t> order(numbers_.size());
  std::iota(order.begin(), order.end(), 0u);
  // Day numbers 5, 3, 5 give the order 1, 0, 2: stability keeps delivery 0 before delivery 2.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return numbers_[a] < numbers_[b]; });
  return order;
}

// Copies all hours before sorting, so for a while it needs at least as much memory again as the
// hours take.
std::vector<std::int32_t> DayRecord::distinct_hours() const {
  std::vector<std::int32_t> values;
  values.reserve(numbers_.size() * hours_per_day);
  for (std::uint32_t delivery = 0; delivery < numbers_.size(); ++delivery) {
    const HourValues day_hours = hours(delivery);
    values.insert(values.end(), day_hours.begin(), day_hours.end());
  }
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  return values;
}

HourValues DayRecord::hours(std::uint32_t delivery) const {
  const HourBlock& block = *hour_blocks_[delivery / days_per_block];
  return HourValues{block.data() + delivery % days_per_block * hours_per_day, hours_per_day};
}

std::int64_t DayRecord::hours_sum(std::uint32_t delivery) const {
  const HourValues day_hours = hours(delivery);
  // The int64 start value makes the whole sum run in 64 bits.
  return std::accumulate(day_hours.begin(), day_hours.end(), std::int64_t{0});
}

std::optional<std::int64_t> DayRecord::stated_total(std::uint32_t delivery) const {
  const auto found = std::lower_bound(stated_.begin(), stated_.end(), delivery,
                                      [](const Stated& s, std::uint32_t d) { return s.delivery < d; });
  // The search stops at the first entry not below `delivery`, which may belong to a later day.
  if (found == stated_.end() || found->delivery != delivery) return std::nullopt;
  return found->total;
}

}  // namespace precipconv
