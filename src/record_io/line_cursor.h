#pragma once
// Where the fast lanes stand in a unit's buffered lines: the next record to
// look at, the records read and not yet taken, and the one step of the unit
// over them, as its reads would have stepped it. Nothing else may read the
// unit, or ask where it stands, between a record read here and take(); a
// RecordReader (record_reader.h) keeps that rule for the readers.
#include <cstddef>
#include <cstdint>

namespace precipconv {

class RecordSource;

class LineCursor {
 public:
  // The unit's buffered lines when the fast lanes are on and it has a buffer;
  // otherwise none (next() and end() are both null).
  explicit LineCursor(std::int16_t unit);

  bool lending() const { return source_ != nullptr; }
  // The next record after those read here, and the end of the buffered bytes.
  const char* next() const { return next_; }
  const char* end() const { return end_; }
  // The longest readable part of a record that the unit's read keeps.
  std::size_t longest_record() const { return longest_; }

  // A record from `start` on, whose line ends just before `after`, was read.
  void took_record(const char* start, const char* after) { took_records(start, after, 1); }
  // The next record, the first `length` bytes from next() on with its LF, was read.
  void took_next_line(std::size_t length) { took_record(next_, next_ + length); }
  // `count` records in a row were read, the last from `last_start` on.
  void took_records(const char* last_start, const char* after, std::size_t count) {
    last_ = last_start;
    next_ = after;
    records_ += count;
  }
  // Steps the unit over the records read since the last take().
  void take();

 private:
  RecordSource* source_ = nullptr;
  const char* begin_ = nullptr;  // the next record of the unit
  const char* end_ = nullptr;
  std::size_t longest_ = 0;
  const char* next_ = nullptr;
  const char* last_ = nullptr;  // the record read here last
  std::size_t records_ = 0;     // read here and not yet taken
};

}  // namespace precipconv
