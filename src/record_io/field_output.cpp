#include "record_io/field_output.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "kernels/decimal_digits.h"

namespace precipconv::field_output {

namespace {

// A real32 shows at most this many significant digits; further positions are 0.
constexpr int significant_digits = 7;
// Free-form reals: 6 digits after the point in both forms.
constexpr int free_form_decimals = 6;

// Short runs are the common case (the blanks in front of a number): they are
// written with a few overlapping stores instead of a call.
char* fill(char* out, std::int64_t n, char c) {
  if (n <= 0) return out;
  const auto count = static_cast<std::size_t>(n);
  const std::uint64_t pattern = 0x0101010101010101u * static_cast<unsigned char>(c);
  if (count >= 8) {
    for (std::size_t i = 0; i + 8 <= count; i += 8) std::memcpy(out + i, &pattern, 8);
    std::memcpy(out + count - 8, &pattern, 8);
  } else if (count >= 4) {
    std::memcpy(out, &pattern, 4);
    std::memcpy(out + count - 4, &pattern, 4);
  } else {
    out[0] = c;
    out[count / 2] = c;
    out[count - 1] = c;
  }
  return out + count;
}

void write_asterisks(int width, char* out) { fill(out, width, '*'); }

char decimal_digit(std::uint64_t value) { return static_cast<char>('0' + value); }

// The digit at position i of 0.d1 d2 d3 ... (i = 0 is d1); every position
// outside the stored digits is 0.
char digit_at(const DecimalDigits& d, std::int64_t i) {
  return i >= 0 && i < d.count ? d.digits[i] : '0';
}

// A negative value whose printed digits are all zero is written without "-".
// Callers round first, so every remaining digit is a printed one.
bool shows_minus(const DecimalDigits& d) { return d.negative && d.count > 0; }

// The exponent letter, its sign and two digits: E+03, E-01. A float's decimal
// exponent lies within -45 and +39, so two digits always suffice.
char* put_exponent(char* out, int exponent) {
  *out++ = 'E';
  *out++ = exponent < 0 ? '-' : '+';
  const auto magnitude = static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent);
  *out++ = decimal_digit(magnitude / 10);
  *out++ = decimal_digit(magnitude % 10);
  return out;
}

constexpr std::int64_t exponent_part_length = 4;  // E+xx

// Starts a number of `length` characters, its minus included, right-aligned in
// `width` columns: the blanks in front, then the minus; returns where its
// digits go. nullptr, with the field all asterisks, when it does not fit.
char* start_number(std::int64_t length, bool minus, int width, char* out) {
  if (length > width) {
    write_asterisks(width, out);
    return nullptr;
  }
  char* p = fill(out, width - length, ' ');
  if (minus) *p++ = '-';
  return p;
}

// Rounded digits in Fw.d: digits before the point only for |x| >= 1, a lone
// 0 before the point only when there are no decimals either.
void put_fixed(const DecimalDigits& d, int width, int decimals, char* out) {
  const std::int64_t integer_digits = d.count > 0 && d.exponent > 0 ? d.exponent : 0;
  const bool lone_zero = integer_digits == 0 && decimals == 0;
  const bool minus = shows_minus(d);
  const std::int64_t length = (minus ? 1 : 0) + integer_digits + (lone_zero ? 1 : 0) + 1 + decimals;
  char* p = start_number(length, minus, width, out);
  if (p == nullptr) return;
  for (std::int64_t i = 0; i < integer_digits; ++i) *p++ = digit_at(d, i);
  if (lone_zero) *p++ = '0';
  *p++ = '.';
  for (std::int64_t j = 0; j < decimals; ++j) *p++ = digit_at(d, d.exponent + j);
}

// Rounded digits as d.dddddd E+xx (the free-form form of small and large values).
void put_scientific(const DecimalDigits& d, int width, char* out) {
  const bool minus = shows_minus(d);
  const std::int64_t length = (minus ? 1 : 0) + 2 + free_form_decimals + exponent_part_length;
  char* p = start_number(length, minus, width, out);
  if (p == nullptr) return;
  *p++ = digit_at(d, 0);
  *p++ = '.';
  for (std::int64_t j = 1; j <= free_form_decimals; ++j) *p++ = digit_at(d, j);
  put_exponent(p, d.count > 0 ? d.exponent - 1 : 0);
}

}  // namespace

void write_integer(std::int64_t value, int width, int min_digits, char* out) {
  if (width <= 0) return;
  const bool negative = value < 0;
  // Unsigned negation keeps the most negative value exact.
  std::uint64_t magnitude = static_cast<std::uint64_t>(value);
  if (negative) magnitude = 0 - magnitude;

  char reversed[20];  // an int64 has at most 19 digits
  std::int64_t count = 0;
  for (; magnitude != 0; magnitude /= 10) reversed[count++] = decimal_digit(magnitude % 10);

  const std::int64_t shown = std::max<std::int64_t>(count, min_digits < 0 ? 1 : min_digits);
  const std::int64_t length = shown + (negative ? 1 : 0);
  char* p = start_number(length, negative, width, out);
  if (p == nullptr) return;
  p = fill(p, shown - count, '0');
  while (count > 0) *p++ = reversed[--count];
}

void write_fixed(float value, int width, int decimals, char* out) {
  if (width <= 0) return;
  if (!std::isfinite(value) || decimals < 0) {
    write_asterisks(width, out);
    return;
  }
  DecimalDigits d = exact_digits(value);
  // One rounding, at whichever keeps fewer digits: the last decimal or the
  // 7th significant digit. The exponent has at most two digits, so the sum
  // is computed wide.
  const std::int64_t through_last_decimal = std::int64_t{d.exponent} + decimals;
  round_half_up(d, static_cast<int>(std::min<std::int64_t>(significant_digits, through_last_decimal)));
  put_fixed(d, width, decimals, out);
}

void write_exponent(float value, int width, int decimals, char* out) {
  if (width <= 0) return;
  if (!std::isfinite(value) || decimals < 0) {
    write_asterisks(width, out);
    return;
  }
  DecimalDigits d = exact_digits(value);
  round_half_up(d, std::min(significant_digits, decimals));
  const bool minus = shows_minus(d);
  const std::int64_t length = (minus ? 1 : 0) + 1 + std::int64_t{decimals} + exponent_part_length;
  char* p = start_number(length, minus, width, out);
  if (p == nullptr) return;
  *p++ = '.';
  for (std::int64_t j = 0; j < decimals; ++j) *p++ = digit_at(d, j);
  put_exponent(p, d.count > 0 ? d.exponent : 0);
}

void write_text(std::string_view text, int width, char* out) {
  if (width <= 0) return;
  const auto columns = static_cast<std::size_t>(width);
  if (text.size() >= columns) {
    std::copy_n(text.data(), columns, out);
    return;
  }
  char* p = fill(out, static_cast<std::int64_t>(columns - text.size()), ' ');
  std::copy(text.begin(), text.end(), p);
}

void write_free_form_integer(std::int32_t value, char* out) {
  write_integer(value, free_form_integer_width, -1, out);
}

void write_free_form_real(float value, char* out) {
  if (!std::isfinite(value)) {
    write_asterisks(free_form_real_width, out);
    return;
  }
  DecimalDigits d = exact_digits(value);
  round_half_up(d, significant_digits);
  // The form is chosen on the rounded value: 1 <= |x| < 10^7 means 1 to 7
  // digits before the point. F15.6 would round at the same 7th digit.
  const bool fixed_form = d.count > 0 && d.exponent >= 1 && d.exponent <= significant_digits;
  if (fixed_form) {
    put_fixed(d, free_form_real_width, free_form_decimals, out);
  } else {
    put_scientific(d, free_form_real_width, out);
  }
}

}  // namespace precipconv::field_output
