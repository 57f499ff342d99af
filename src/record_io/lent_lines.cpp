/*
 * Lends a unit's buffered lines in place; take() moves the unit and next_ on together, one line a
 * call.
 */
#include "record_io/lent_lines.h"

#include "record_io/fast_lanes.h"
#include "record_io/record_stream.h"
#include "record_io/unit_table.h"

namespace precipconv {

LentLines::LentLines(std::int16_t unit) : source_(fast_lanes_on() ? unit_source(unit) : nullptr) {
  if (source_ == nullptr) return;
  const std::string_view lines = source_->buffered_lines();
  next_ = lines.data();
  end_ = next_ + lines.size();
  longest_ = source_->longest_record();
}

void LentLines::take(std::size_t length) {
  // The line taken is both the first and the last, so it starts at offset 0.
  source_->take_lines(0, length, 1);
  next_ += length;
}

}  // namespace precipconv
