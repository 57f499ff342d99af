#include "picture/station_days.h"

#include <algorithm>
#include <cmath>

namespace precipconv {

namespace {

bool is_drawable(std::int32_t day) { return day >= 1 && day <= last_calendar_day; }

}  // namespace

bool StationDays::holds(std::int32_t day) const {
  return !totals_.empty() && day >= base_ && slot(day) < totals_.size();
}

void StationDays::make_room_for(std::int32_t day) {
  if (totals_.empty()) {
    base_ = day;
    totals_.assign(1, 0.0F);
    flags_.assign(1, 0);
    return;
  }
  if (day >= base_) {
    // Room for as many days again as are stored, so that a day after the
    // last costs a store and no resize; never past the calendar's end.
    const std::size_t needed = slot(day) + 1;
    if (needed > totals_.size()) {
      const std::size_t most = static_cast<std::size_t>(last_calendar_day - base_) + 1;
      const std::size_t size = std::min(most, std::max(needed, 2 * totals_.size()));
      totals_.resize(size, 0.0F);
      flags_.resize(size, 0);
    }
    return;
  }
  // Days before the first slot: move the stored days up by at least as many
  // slots as are stored, so that a run of earlier days costs amortized O(1).
  const std::int32_t stored = static_cast<std::int32_t>(totals_.size());
  const std::int32_t new_base = std::max(1, std::min(day, base_ - stored));
  const std::size_t shift = static_cast<std::size_t>(base_ - new_base);
  totals_.insert(totals_.begin(), shift, 0.0F);
  flags_.insert(flags_.begin(), shift, 0);
  base_ = new_base;
}

void StationDays::add(std::int32_t day, float total) {
  const bool marked = pending_mark_ == day;
  pending_mark_ = 0;
  if (!is_drawable(day) || !std::isfinite(total)) return;
  make_room_for(day);
  totals_[slot(day)] = total;
  flags_[slot(day)] = static_cast<std::uint8_t>(delivered_flag | (marked ? marked_flag : 0));
  if (empty()) {
    first_ = day;
    last_ = day;
  } else {
    first_ = std::min(first_, day);
    last_ = std::max(last_, day);
  }
  last_added_ = day;
}

void StationDays::mark(std::int32_t day) {
  if (!is_drawable(day)) return;
  pending_mark_ = day;
  if (day == last_added_ && holds(day)) flags_[slot(day)] = static_cast<std::uint8_t>(flags_[slot(day)] | marked_flag);
}

StoredDay StationDays::at(std::int32_t day) const {
  if (!holds(day)) return {};
  const std::uint8_t flags = flags_[slot(day)];
  if ((flags & delivered_flag) == 0) return {};
  return {true, (flags & marked_flag) != 0, totals_[slot(day)]};
}

}  // namespace precipconv
