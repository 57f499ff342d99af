#pragma once
// Output edits: a value in, exactly `width` characters out into the caller's
// buffer. A text longer than the width becomes `width` asterisks.
#include <cstdint>
#include <string_view>

namespace precipconv::field_output {

// Iw (min_digits < 0) and Iw.m.
void write_integer(std::int64_t value, int width, int min_digits, char* out);
// Fw.d: rounded half up at the d-th decimal and to at most 7 significant digits.
void write_fixed(float value, int width, int decimals, char* out);
// Ew.d: .ddddE+xx, rounded half up to d (at most 7) significant digits.
void write_exponent(float value, int width, int decimals, char* out);
// Aw: a shorter text is right-aligned behind blanks, a longer one cut to its first w.
void write_text(std::string_view text, int width, char* out);

// Free-form columns: an integer right-aligned in 11, a real32 in 15.
inline constexpr int free_form_integer_width = 11;
inline constexpr int free_form_real_width = 15;
void write_free_form_integer(std::int32_t value, char* out);
// 1 <= |x| < 10^7 (after rounding to 7 significant digits) as F15.6, else as
// d.ddddddE+xx right-aligned in 15.
void write_free_form_real(float value, char* out);

}  // namespace precipconv::field_output
