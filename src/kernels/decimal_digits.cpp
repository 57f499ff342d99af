#include "kernels/decimal_digits.h"

#include <charconv>
#include <cmath>

namespace precipconv {

namespace {

// 112 digits after the point cover the longest exact expansion of a float
// (a subnormal has at most 112 significant digits), so to_chars never rounds.
constexpr int exact_precision = 112;

void strip_trailing_zeros(DecimalDigits& d) {
  while (d.count > 0 && d.digits[d.count - 1] == '0') --d.count;
  if (d.count == 0) d.exponent = 0;
}

void set_zero(DecimalDigits& d) {
  d.count = 0;
  d.exponent = 0;
}

// Adds one unit at the last of the d.count digits; a carry out of the first
// digit (or a unit added to no digits at all) leaves the single digit 1 one
// power of ten higher.
void increment_last_digit(DecimalDigits& d) {
  for (int i = d.count - 1; i >= 0; --i) {
    if (d.digits[i] != '9') {
      ++d.digits[i];
      return;
    }
    d.digits[i] = '0';
  }
  d.digits[0] = '1';
  d.count = 1;
  ++d.exponent;
}

}  // namespace

DecimalDigits exact_digits(float value) {
  DecimalDigits d;
  d.negative = std::signbit(value);
  if (!std::isfinite(value)) return d;

  // "d.ddd...e+xx" (without the sign: the magnitude is converted).
  char text[exact_precision + 16];
  const auto result = std::to_chars(text, text + sizeof text, std::fabs(static_cast<double>(value)),
                                    std::chars_format::scientific, exact_precision);
  const char* p = text;
  d.digits[d.count++] = *p++;
  ++p;  // the point
  while (*p != 'e') d.digits[d.count++] = *p++;
  int decimal_exponent = 0;
  std::from_chars(p + (p[1] == '+' ? 2 : 1), result.ptr, decimal_exponent);

  // d1.d2d3... x 10^e is 0.d1d2d3... x 10^(e+1).
  d.exponent = decimal_exponent + 1;
  strip_trailing_zeros(d);
  return d;
}

void round_half_up(DecimalDigits& d, int keep) {
  if (d.count <= keep) return;
  if (keep < 0) {
    // The deciding digit lies in front of the first digit and is a zero.
    set_zero(d);
    return;
  }
  // The expansion is exact, so a deciding digit of 5 or more means at least
  // half a unit: a tie rounds away from zero.
  const bool up = d.digits[keep] >= '5';
  d.count = keep;
  if (up) increment_last_digit(d);
  strip_trailing_zeros(d);
}

}  // namespace precipconv
