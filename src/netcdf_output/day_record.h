#pragma once
// The days of one conversion, kept compactly in the order of delivery until
// the file is written: 24 int32 hours and one state byte a day, and the rare
// stated totals apart. The hours go into blocks of a fixed size, so a long
// record is never copied to grow.
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "precipconv/day.h"

namespace precipconv {

class DayRecord {
 public:
  void add_day(const Day& day);
  // Missing days count for the record's span only: a day of the span that no
  // delivery holds is missing.
  void add_missing(std::int32_t first, std::int32_t count);

  // The span from the first to the last day taken, delivered or missing; an
  // empty record has first > last.
  std::int32_t first_day() const { return first_; }
  std::int32_t last_day() const { return last_; }
  std::int64_t span_days() const;
  // The lowest hour value delivered (int32 max when none was).
  std::int32_t lowest_hour() const { return lowest_hour_; }
  // The highest hour value delivered (int32 min when none was).
  std::int32_t highest_hour() const { return highest_hour_; }
  // Every hour value delivered, sorted, each once.
  std::vector<std::int32_t> distinct_hours() const;

  // The deliveries ordered by day number; of a day delivered more than once
  // the later delivery comes after the earlier one, so it wins when they are
  // placed in this order.
  std::vector<std::uint32_t> deliveries_by_day() const;

  std::int32_t number(std::uint32_t delivery) const { return numbers_[delivery]; }
  HourValues hours(std::uint32_t delivery) const;
  std::int64_t hours_sum(std::uint32_t delivery) const;
  bool wet(std::uint32_t delivery) const { return wet_[delivery] != 0; }
  // The total the input stated for the day where it differs from its hours.
  std::optional<std::int64_t> stated_total(std::uint32_t delivery) const;

 private:
  struct Stated {
    std::uint32_t delivery;
    std::int64_t total;
  };

  static constexpr std::size_t days_per_block = 4096;
  using HourBlock = std::array<std::int32_t, days_per_block * hours_per_day>;

  void widen_span(std::int32_t first, std::int32_t last);

  std::vector<std::int32_t> numbers_;
  std::vector<std::unique_ptr<HourBlock>> hour_blocks_;
  std::vector<std::uint8_t> wet_;
  std::vector<Stated> stated_;  // in delivery order
  std::int32_t first_ = std::numeric_limits<std::int32_t>::max();
  std::int32_t last_ = std::numeric_limits<std::int32_t>::min();
  std::int32_t lowest_hour_ = std::numeric_limits<std::int32_t>::max();
  std::int32_t highest_hour_ = std::numeric_limits<std::int32_t>::min();
};

}  // namespace precipconv
