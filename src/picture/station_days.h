#pragma once
// The days of one conversion as the picture needs them: each day's total and
// whether its stated total disagreed with its hours. A compact array indexed by
// day number, a few bytes a day, that grows to either side as days arrive.
#include <cstdint>
#include <vector>

namespace precipconv {

// 31 December 9999, the calendar's last day; later days are not drawn.
inline constexpr std::int32_t last_calendar_day = 2958525;

struct StoredDay {
  bool delivered = false;
  bool marked = false;  // its stated total did not match its hours
  float total = 0;      // hundredths of an inch; 0 unless delivered
};

class StationDays {
 public:
  // A day that is delivered again keeps the total and the mark of its last
  // delivery. Days without a date (0 or less), days after the calendar's end
  // and totals that are not finite numbers are left out.
  void add(std::int32_t day, float total);
  // Marks the day delivered next (or, when it was the day delivered last, that
  // day): a reader warns about a day's total before or after delivering it.
  void mark(std::int32_t day);

  bool empty() const { return first_ == 0; }
  // The smallest and the largest day number delivered; 0 when empty.
  std::int32_t first_day() const { return first_; }
  std::int32_t last_day() const { return last_; }
  StoredDay at(std::int32_t day) const;

 private:
  static constexpr std::uint8_t delivered_flag = 1;
  static constexpr std::uint8_t marked_flag = 2;

  void make_room_for(std::int32_t day);
  std::size_t slot(std::int32_t day) const { return static_cast<std::size_t>(day - base_); }
  bool holds(std::int32_t day) const;

  std::int32_t base_ = 0;  // the day number of slot 0
  std::vector<float> totals_;
  std::vector<std::uint8_t> flags_;
  std::int32_t first_ = 0;
  std::int32_t last_ = 0;
  std::int32_t last_added_ = 0;
  std::int32_t pending_mark_ = 0;  // a marked day not yet delivered
};

}  // namespace precipconv
