#pragma once
// Input edits: field text in, value and status out. Blanks and tabs inside a
// numeric field are ignored; an all-blank field reads as 0.
#include <cstdint>
#include <string_view>

#include "record_io/io_status.h"

namespace precipconv::field_input {

// Iw and free-form integers: optional sign and decimal digits, or the radix
// form [base]#digits. Statuses: 6101, 6100 (outside min..max), 6303, 6302.
IoStatus read_integer(std::string_view field, std::int64_t min, std::int64_t max, std::int64_t& value);

// Fw.d and free-form reals: sign, digits with at most one point, optional
// exponent (E or D, or a sign directly followed by digits). Without a point the
// last `decimals` digits are decimals. A field without any digit that is not
// all blank is 6103; beyond the real32 range 6104.
IoStatus read_real(std::string_view field, int decimals, float& value);

// The fast lane of a plain decimal field: 1 to 7 digits with at most one
// point, nothing else. Gives exactly what read_real gives for it (at most 7
// digits are an exact float, divided once by an exact power of ten), or
// declines (false) and leaves the field to read_real.
bool read_plain_decimal(std::string_view field, float& value);

}  // namespace precipconv::field_input
