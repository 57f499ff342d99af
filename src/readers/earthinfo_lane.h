#pragma once
// The Earth Info reader's fast lane: a day line of the common shape read where
// the input unit holds it (RecordReader::buffered_lines), without the line's read
// through its layout into a blank-padded copy.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "readers/earthinfo_fields.h"

namespace precipconv::earthinfo {

// The day line at the start of `buffered` (a unit's buffered bytes, whose read
// keeps at most `longest` characters of a record), when the reader's general
// path would convert it without a conversion error and the line's LF is
// buffered: stores its day number and its 25 values in hundredths, as that
// path gives them, and returns the line's length with its line end. Returns
// 0, with the outputs unspecified, for any other line (a line without bars, a
// field of another shape, a date that is not of the calendar, a line end not
// yet buffered), which the general path then reads.
std::size_t read_plain_day_line(std::string_view buffered, std::size_t longest, std::int32_t& record_day,
                                RecordValues& values);

}  // namespace precipconv::earthinfo
