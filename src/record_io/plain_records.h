#pragma once
// Fast lanes of the record layer: the common shapes of input records, read
// straight from a unit's buffered lines (line_cursor.h). Each lane takes a
// record only when it is sure to give what the general statement gives for it
// (values, status and the place in the file); otherwise it takes nothing and
// leaves that record, and everything after it, to the general statement. A
// cursor without lines (the fast lanes off, a unit without a buffer) gives
// nothing. The readers reach them through a RecordReader (record_reader.h).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "record_io/line_cursor.h"
#include "record_io/plain_fields.h"

namespace precipconv {

// Records that each begin with one plain integer, as a free-form read of one
// int32 item takes it (blanks, an optional sign, 1 to 9 digits, then the
// record's end, a blank, a comma or a slash; the rest is not looked at): one
// value per record, as many as follow in a row and are buffered, at most
// values.size(). Returns how many were read.
std::size_t read_plain_integer_records(LineCursor& lines, std::span<std::int32_t> values);

// One record that begins with values.size() plain integers (at most 8) within
// the int16 range, separated by blanks or one comma, as a free-form read of
// that many int16 items takes them; the rest of the record is not looked at,
// as by that read. False, with nothing read, for any other record.
bool read_plain_integer_record(LineCursor& lines, std::span<std::int16_t> values);

// One record read through a layout of integer fields into int16 items
// (values.size() of the fields, from the first), when every field holds only
// digits and blanks and the record ends with the fields (a record that ends
// earlier leaves the later fields blank: they read as 0). False, with nothing
// read, for any other record.
bool read_plain_integer_fields(LineCursor& lines, const PlainFields& fields, std::span<std::int16_t> values);

// A numeric field of a line held by the program, as an Fw.0 element reads it
// from a blank-padded copy of the field: the fast lane of a plain decimal (1 to
// 7 digits with at most one point, no blanks). False, with nothing stored, for
// any other field. Its caller asks fast_lanes_on() (once for a line of many
// fields).
bool read_plain_decimal_field(std::string_view field, float& value);

}  // namespace precipconv
