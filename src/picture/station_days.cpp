/*
 * Stores days in blocks that are made on first use. The slots are sized once for the whole
 * calendar, 2958525 / 4096 + 1 = 723 of them, so later days never move them. block_for also sets
 * the recent block that add() tries first.
 */
#include "picture/station_days.h"

namespace precipconv {

const StationDays::Block* StationDays::find_block(std::int32_t day) const {
  return blocks_.empty() ? nullptr : blocks_[block_index(day)].get();
}

StationDays::Block& StationDays::block_for(std::int32_t day) {
  const std::size_t index = block_index(day);
  if (blocks_.empty()) blocks_.resize(block_index(last_calendar_day) + 1);
  std::unique_ptr<Block>& block = blocks_[index];
  if (block == nullptr) block = std::make_unique<Block>();
  recent_block_ = block.get();
  recent_index_ = index;
  return *block;
}

void StationDays::mark(std::int32_t day) {
  if (!is_drawable(day)) return;
  // Kept even when the day is already stored, so that delivering it again right away does not lose
  // the mark.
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
