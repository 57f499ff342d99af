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

namespace precipconv {

class RecordSource;

class LentLines {
 public:
  explicit LentLines(std::int16_t unit);

  bool lending() const { return source_ != nullptr; }
  // The bytes from the next line's start to the end of what the unit holds:
  // whole lines and perhaps the beginning of one.
  std::string_view buffered() const { return {next_, static_cast<std::size_t>(end_ - next_)}; }
  // The longest readable part of a record that the unit's read keeps.
  std::size_t longest_record() const { return longest_; }
  // Takes the next line: its first `length` bytes of buffered(), ending with
  // its LF.
  void take(std::size_t length);

 private:
  RecordSource* source_ = nullptr;
  const char* next_ = nullptr;
  const char* end_ = nullptr;
  std::size_t longest_ = 0;
};

}  // namespace precipconv
