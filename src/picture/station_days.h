#pragma once
// The days of one conversion as the picture needs them: each day's total and
// whether its stated total disagreed with its hours. Blocks of consecutive
// days, each made when the first of its days arrives: a few bytes a day, and
// nothing copied as the record grows to either side.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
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
  void add(std::int32_t day, float total) {
    const bool marked = pending_mark_ == day;
    pending_mark_ = 0;
    if (!is_drawable(day) || !std::isfinite(total)) return;
    Block& block = recent_block_ != nullptr && block_index(day) == recent_index_ ? *recent_block_ : block_for(day);
    block.totals[Block::place(day)] = total;
    block.flags[Block::place(day)] = static_cast<std::uint8_t>(delivered_flag | (marked ? marked_flag : 0));
    if (empty()) {
      first_ = day;
      last_ = day;
    } else {
      first_ = std::min(first_, day);
      last_ = std::max(last_, day);
    }
    last_added_ = day;
  }
  // Marks the day delivered next (or, when it was the day delivered last, that
  // day): a reader warns about a day's total before or after delivering it.
  void mark(std::int32_t day);

  bool empty() const { return first_ == 0; }
  // The smallest and the largest day number delivered; 0 when empty.
  std::int32_t first_day() const { return first_; }
  std::int32_t last_day() const { return last_; }
  StoredDay at(std::int32_t day) const;
  // Calls visit(stored day) for each day from `first` to `last` in turn, as
  // at() gives it; both must lie from first_day() to last_day(). A day's
  // block is looked up once for all of its days.
  template <typename Visit>
  void visit_days(std::int32_t first, std::int32_t last, Visit&& visit) const {
    for (std::int32_t day = first; day <= last;) {
      const Block* block = blocks_[block_index(day)].get();
      const std::int32_t block_last = std::min(last, day | (days_per_block - 1));
      for (; day <= block_last; ++day) visit(block != nullptr ? block->at(day) : StoredDay{});
    }
  }

 private:
  static constexpr std::uint8_t delivered_flag = 1;
  static constexpr std::uint8_t marked_flag = 2;
  static constexpr std::int32_t days_per_block = 4096;

  struct Block {
    std::array<float, days_per_block> totals{};
    std::array<std::uint8_t, days_per_block> flags{};

    static std::size_t place(std::int32_t day) { return static_cast<std::size_t>(day & (days_per_block - 1)); }
    StoredDay at(std::int32_t day) const {
      const std::uint8_t f = flags[place(day)];
      const bool delivered = (f & delivered_flag) != 0;
      return {delivered, (f & marked_flag) != 0, delivered ? totals[place(day)] : 0.0F};
    }
  };

  static std::size_t block_index(std::int32_t day) { return static_cast<std::size_t>(day / days_per_block); }
  static bool is_drawable(std::int32_t day) { return day >= 1 && day <= last_calendar_day; }
  // The block of a drawable day, or nullptr when none of its days came.
  const Block* find_block(std::int32_t day) const;
  // The block of a drawable day, made when it is the first of its days; it
  // becomes the recent block.
  Block& block_for(std::int32_t day);

  // One slot per block of the calendar, filled on the first add.
  std::vector<std::unique_ptr<Block>> blocks_;
  // The block of the day added last, and its index: the next day's block
  // nearly always, found without a look at the slots.
  Block* recent_block_ = nullptr;
  std::size_t recent_index_ = 0;
  std::int32_t first_ = 0;
  std::int32_t last_ = 0;
  std::int32_t last_added_ = 0;
  std::int32_t pending_mark_ = 0;  // a marked day not yet delivered
};

}  // namespace precipconv
