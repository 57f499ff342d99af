#pragma once
// A fast lane of the record layer for records of a few small integers, such
// as "9 12 6": each line is read from its first 16 bytes at once, the
// characters classed as bit masks, without a branch on a digit count. Like
// PlainLines it reads records of a unit's buffered lines without stepping
// the unit, which take() then steps over them all at once, as the general
// reads would have. Nothing else may read the unit, or ask where it stands,
// between a read here and take(). With the fast lanes off, or on a unit
// without a buffer, it reads nothing.
#include <cstddef>
#include <cstdint>
#include <span>

namespace precipconv {

class RecordSource;

class ShortIntegerLines {
 public:
  explicit ShortIntegerLines(std::int16_t unit);

  // The next record, when it is exactly values.size() (1 to 4) unsigned
  // integers of 1 to 4 digits each, one blank between two of them, and its LF
  // or CR LF within its first 16 bytes: the values that a free-form read of
  // that many int16 items gives. False, with nothing read and `values`
  // unspecified, for any other record, and for one whose end is not buffered
  // or which the longest-record limit might cut.
  bool read(std::span<std::int16_t> values);

  // Steps the unit over the records read here.
  void take();

 private:
  RecordSource* source_ = nullptr;
  const char* begin_ = nullptr;  // the next record of the unit
  const char* end_ = nullptr;    // the end of the buffered bytes
  std::size_t longest_ = 0;
  const char* next_ = nullptr;  // the next record after those read here
  const char* last_ = nullptr;  // the record read here last
  std::size_t records_ = 0;     // read here and not yet taken
};

}  // namespace precipconv
