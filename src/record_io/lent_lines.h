#pragma once
// A fast lane's look at a unit's buffered lines, one line at a time, in place:
// for a reader that examines each line where the unit holds it instead of
// reading it through a layout into a copy. A line is taken whole, by take(),
// or not at all; the unit then stands as if its read had handed out that line.
// Nothing else may read the unit between buffered() and take(). With the fast
// lanes off, or on a unit without a buffer, nothing is lent.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "record_io/line_cursor.h"

namespace precipconv {

class LentLines {
 public:
  explicit LentLines(std::int16_t unit) : cursor_(unit) {}

  bool lending() const { return cursor_.lending(); }
  // The bytes from the next line's start to the end of what the unit holds:
  // whole lines and perhaps the beginning of one.
  std::string_view buffered() const {
    return {cursor_.next(), static_cast<std::size_t>(cursor_.end() - cursor_.next())};
  }
  // The longest readable part of a record that the unit's read keeps.
  std::size_t longest_record() const { return cursor_.longest_record(); }
  // Takes the next line: its first `length` bytes of buffered(), ending with
  // its LF.
  void take(std::size_t length) {
    cursor_.took_record(cursor_.next(), cursor_.next() + length);
    cursor_.take();
  }

 private:
  LineCursor cursor_;
};

}  // namespace precipconv
