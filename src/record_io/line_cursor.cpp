/*
 * Batches records read from a unit's buffer: the constructor borrows the buffered lines, and
 * take() moves the unit over the whole batch in one step.
 */
#include "record_io/line_cursor.h"

#include <string_view>

#include "record_io/fast_lanes.h"
#include "record_io/record_stream.h"
#include "record_io/unit_table.h"

namespace precipconv {

LineCursor::LineCursor(std::int16_t unit) : source_(fast_lanes_on() ? unit_source(unit) : nullptr) {
  if (source_ == nullptr) return;
  const std::string_view lines = source_->buffered_lines();
  begin_ = lines.data();
  end_ = begin_ + lines.size();
  longest_ = source_->longest_record();
  next_ = begin_;
  last_ = begin_;
}

void LineCursor::take() {
  if (records_ == 0) return;
  // Offsets count from begin_, where the unit still stands: two records of 5 bytes each give 5, 10
  // and 2.
  source_->take_lines(static_cast<std::size_t>(last_ - begin_), static_cast<std::size_t>(next_ - begin_), records_);
  begin_ = next_;
  last_ = next_;
  records_ = 0;
}

}  // namespace precipconv
