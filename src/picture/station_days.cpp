/*
 * Stores each day's total and flags in blocks that are made when one of their days first arrives.
 * A mark and a delivery may come in either order: mark() leaves the day pending for the next
 * add(), and also flags it at once when it was the day added last.
 */
#include "picture/station_days.h"

#include <cmath>

namespace precipconv {

namespace {

bool is_drawable(std::int32_t day) { return day >= 1 && day <= last_calendar_day; }

}  // namespace

const StationDays::Block* StationDays::find_block(std::int32_t day) const {
  return blocks_.empty() ? nullptr : blocks_[block_index(day)].get();
}

StationDays::Block& StationDays::block_for(std::int32_t day) {
  // Sized once for the whole calendar: 2958525 / 4096 + 1 = 723 slots.
  if (blocks_.empty()) blocks_.resize(block_index(last_calendar_day) + 1);
  std::unique_ptr<Block>& block = blocks_[block_index(day)];
  if (block == nullptr) block = std::make_unique<Block>();
  return *block;
}

void StationDays::add(std::int32_t day, float total) {
  // Any delivery uses up the pending mark, even one for another day or one that is dropped below.
  const bool marked = pending_mark_ == day;
  pending_mark_ = 0;
  if (!is_drawable(day) || !std::isfinite(total)) return;
  Block& block = block_for(day);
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

void StationDays::mark(std::int32_t day) {
  if (!is_drawable(day)) return;
  pending_mark_ = day;
  if (day != last_added_) return;
  // The day delivered last has its block.
  Block& block = block_for(day);
  block.flags[Block::place(day)] = static_cast<std::uint8_t>(block.flags[Block::place(day)] | marked_flag);
}

StoredDay StationDays::at(std::int32_t day) const {
  if (!is_drawable(day)) return {};
  const Block* block = find_block(day);
  return block != nullptr ? block->at(day) : StoredDay{};
}

}  // namespace precipconv
