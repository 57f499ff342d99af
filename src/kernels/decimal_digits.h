#pragma once
// The exact decimal digits of a real32 and half-up rounding on them.
#include <cstdint>

namespace precipconv {

// value = 0.d1 d2 ... dcount x 10^exponent, d1 != 0 (count 0 for zero).
struct DecimalDigits {
  static constexpr int capacity = 120;
  char digits[capacity];  // '0'..'9'
  int count = 0;
  int exponent = 0;
  bool negative = false;
};

// The exact expansion of a finite float (every float has one of at most 112 digits).
DecimalDigits exact_digits(float value);

// Rounds half up (away from zero) so that at most `keep` digits remain; a carry
// may add a digit in front and move the exponent. keep <= 0 rounds at the
// position before the first digit (0.6 with keep 0 becomes 0.1 x 10^1).
void round_half_up(DecimalDigits& d, int keep);

}  // namespace precipconv
