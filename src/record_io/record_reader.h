#pragma once
// The records of an input unit as a reader asks for them: the common shapes
// through the fast lanes, read straight from the unit's buffered lines, and
// every other record through the general statements. The reader hands out
// each record at once; the unit is stepped over the records that the lanes
// read only when someone must see where it stands: before a general read,
// when unit() is asked for, and at the reader's end. So a run of plain
// records costs one step of the unit, and after a general read the lanes go
// on from wherever it left the unit. With the fast lanes off, or on a unit
// without a buffer, the lane reads give nothing, and every record takes the
// general path.
//
// While a RecordReader lives, its unit is read through it alone.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "record_io/io_status.h"
#include "record_io/layout.h"
#include "record_io/line_cursor.h"
#include "record_io/plain_fields.h"
#include "record_io/short_integer_lines.h"
#include "record_io/transfer.h"

namespace precipconv {

class RecordReader {
 public:
  explicit RecordReader(std::int16_t unit);
  ~RecordReader();
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;

  // The unit, standing just after the last record read here: for a report
  // of where the input stands, never to read it.
  std::int16_t unit();

  // The fast lanes. Each reads its record whole or reads nothing (false or
  // 0), leaving that record to the general statements below.

  // Records that each begin with one plain integer, as a free-form read of
  // one int32 item takes it: as many as follow in a row, at most
  // values.size(); returns how many were read.
  std::size_t read_plain_integer_records(std::span<std::int32_t> values);
  // One record that begins with values.size() plain int16 integers (at most
  // 8), as a free-form read of that many int16 items takes them.
  bool read_plain_integer_record(std::span<std::int16_t> values);
  // One record of integer fields of the given columns, digits and blanks
  // only, as a read through their layout into values.size() int16 items.
  bool read_plain_integer_fields(const PlainFields& fields, std::span<std::int16_t> values);
  // One record of exactly N (1 to 4) unsigned integers of 1 to 4 digits,
  // one blank between two, ending within its first 16 bytes, whose values (a
  // free-form read of N int16 items gives them) `wanted(values)` accepts. A
  // record it refuses is left to the next read, `values` unspecified.
  template <std::size_t N, typename Wanted>
  bool read_short_integers(std::array<std::int16_t, N>& values, Wanted&& wanted) {
    const std::size_t length = short_integers_line(lines_, values);
    if (length == 0 || !wanted(values)) return false;
    accept_line(length);
    return true;
  }
  // The next run of such records: `each(values)` for each of them while it
  // returns true. Returns false when `each` stopped the run, true when a
  // record of another shape did. (The loop works on a copy of the lanes'
  // place that stays in registers.)
  template <std::size_t N, typename Each>
  [[gnu::always_inline]] inline bool read_short_integer_run(Each&& each);

  // A line examined where the unit holds it: the bytes from the next line's
  // start to the end of what the unit holds (empty when the lanes are off),
  // of which a read keeps at most longest_record() characters of a record;
  // accept_line(length) then reads the line that is the first `length` of
  // them, ending with its LF.
  std::string_view buffered_lines() const {
    return {lines_.next(), static_cast<std::size_t>(lines_.end() - lines_.next())};
  }
  std::size_t longest_record() const { return lines_.longest_record(); }
  void accept_line(std::size_t length) { lines_.took_next_line(length); }

  // The general statements (transfer.h) on the unit, which stands just after
  // the last record read here.
  void read_free_form(InItems items);
  [[nodiscard]] IoStatus read_free_form(InItems items, WithStatus);
  [[nodiscard]] IoStatus read_fields(const Layout& layout, InItems items, WithStatus);
  // The next record is the one read last again.
  void back_up_record();

 private:
  // Steps the unit over the records that the lanes read.
  void catch_up() { lines_.take(); }
  // The lanes start again where a general statement left the unit.
  void start_lanes() { lines_ = LineCursor(unit_); }

  std::int16_t unit_;
  LineCursor lines_;
};

template <std::size_t N, typename Each>
bool RecordReader::read_short_integer_run(Each&& each) {
  LineCursor lines = lines_;
  bool goes_on = true;
  std::array<std::int16_t, N> values{};
  for (std::size_t length = 0; goes_on && (length = short_integers_line(lines, values)) != 0;) {
    lines.took_next_line(length);
    goes_on = each(values);
  }
  lines_ = lines;
  return goes_on;
}

}  // namespace precipconv
