#include "record_io/field_input.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cstddef>
#include <limits>
#include <system_error>

#include "kernels/character_classes.h"

namespace precipconv::field_input {
namespace {

// Walks the characters of a numeric field, stepping over the blanks and tabs
// that the field may hold anywhere.
class FieldCursor {
 public:
  explicit FieldCursor(std::string_view field) : field_(field) { skip_blanks(); }

  bool at_end() const { return pos_ == field_.size(); }
  char current() const { return field_[pos_]; }
  void advance() {
    ++pos_;
    skip_blanks();
  }
  bool take(char c) {
    if (at_end() || current() != c) return false;
    advance();
    return true;
  }

 private:
  void skip_blanks() {
    while (pos_ < field_.size() && is_blank_or_tab(field_[pos_])) ++pos_;
  }

  std::string_view field_;
  std::size_t pos_ = 0;
};

// An optional "+" or "-"; true for "-".
bool take_sign(FieldCursor& cursor) {
  if (cursor.take('-')) return true;
  cursor.take('+');
  return false;
}

// The digit's value in bases up to 36 (letters in either case); 36 for a
// character that is a digit of no base.
unsigned digit_value(char c) {
  if (is_decimal_digit(c)) return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'z') return static_cast<unsigned>(c - 'a') + 10;
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned>(c - 'A') + 10;
  return 36;
}

// |INT64_MIN|; a magnitude scanned beyond it saturates at one more, which lies
// outside every int64 range.
constexpr std::uint64_t int64_magnitude_limit = std::uint64_t{1} << 63;
constexpr std::uint64_t saturated_magnitude = int64_magnitude_limit + 1;

struct ScannedDigits {
  std::uint64_t magnitude = 0;
  bool any = false;
};

// Takes the digits of `base` that follow; stops at the first other character.
ScannedDigits scan_digits(FieldCursor& cursor, std::uint64_t base) {
  ScannedDigits scanned;
  while (!cursor.at_end()) {
    const unsigned digit = digit_value(cursor.current());
    if (digit >= base) break;
    if (scanned.magnitude > (saturated_magnitude - digit) / base) {
      scanned.magnitude = saturated_magnitude;
    } else {
      scanned.magnitude = scanned.magnitude * base + digit;
    }
    scanned.any = true;
    cursor.advance();
  }
  return scanned;
}

IoStatus store_in_range(bool negative, std::uint64_t magnitude, std::int64_t min, std::int64_t max,
                        std::int64_t& value) {
  std::int64_t signed_value = 0;
  if (negative) {
    if (magnitude > int64_magnitude_limit) return io_status::integer_overflow_on_input;
    signed_value = magnitude == int64_magnitude_limit ? std::numeric_limits<std::int64_t>::min()
                                                      : -static_cast<std::int64_t>(magnitude);
  } else {
    if (magnitude >= int64_magnitude_limit) return io_status::integer_overflow_on_input;
    signed_value = static_cast<std::int64_t>(magnitude);
  }
  if (signed_value < min || signed_value > max) return io_status::integer_overflow_on_input;
  value = signed_value;
  return io_status::done;
}

// Real parsing: the mantissa's significant digits, the decimal exponent and
// the canonical text "[-]0.<digits>e<exponent>" handed to std::from_chars.

// Significant digits kept. Every real32 rounding boundary has far fewer
// significant digits, so these plus one sticky digit round exactly as the
// whole mantissa would.
constexpr std::size_t kept_mantissa_digits = 768;
// Exponents saturate here, far outside the real32 range, so that no sum overflows.
constexpr std::int64_t exponent_limit = 1'000'000;

std::int64_t saturate_exponent(std::int64_t exponent) {
  return std::clamp(exponent, -exponent_limit, exponent_limit);
}

// value = 0.d1 d2 ... x 10^exponent, d1 != 0; no digits for zero.
struct Mantissa {
  std::array<char, kept_mantissa_digits + 1> digits;
  std::size_t count = 0;
  bool sticky = false;  // a nonzero digit beyond the kept ones
  std::int64_t exponent = 0;
  bool any_digit = false;  // any mantissa digit, zeros included

  void add_digit(char digit, bool after_point) {
    any_digit = true;
    if (count == 0 && digit == '0') {
      if (after_point) --exponent;  // a leading zero after the point
      return;
    }
    if (!after_point) ++exponent;
    if (count < kept_mantissa_digits) {
      digits[count++] = digit;
    } else if (digit != '0') {
      sticky = true;
    }
  }
};

// Digits with at most one point; stops at the first other character.
Mantissa scan_mantissa(FieldCursor& cursor, bool& point_seen) {
  Mantissa mantissa;
  point_seen = false;
  while (!cursor.at_end()) {
    const char c = cursor.current();
    if (is_decimal_digit(c)) {
      mantissa.add_digit(c, point_seen);
    } else if (c == '.' && !point_seen) {
      point_seen = true;
    } else {
      break;
    }
    cursor.advance();
  }
  return mantissa;
}

// What follows the mantissa: "E" or "D" in either case with an optional sign,
// or a sign alone, then at least one digit and nothing else.
bool scan_exponent(FieldCursor& cursor, std::int64_t& exponent) {
  bool negative = false;
  const char c = cursor.current();
  if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
    cursor.advance();
    negative = take_sign(cursor);
  } else if (c == '+' || c == '-') {
    negative = take_sign(cursor);
  } else {
    return false;
  }
  bool any = false;
  std::int64_t magnitude = 0;
  while (!cursor.at_end() && is_decimal_digit(cursor.current())) {
    magnitude = std::min(magnitude * 10 + (cursor.current() - '0'), exponent_limit);
    any = true;
    cursor.advance();
  }
  if (!any || !cursor.at_end()) return false;
  exponent = negative ? -magnitude : magnitude;
  return true;
}

// Sign, "0.", up to all kept digits and the sticky digit, "e", the exponent.
constexpr std::size_t canonical_capacity = 3 + kept_mantissa_digits + 1 + 1 + 8;

IoStatus convert_mantissa(bool negative, const Mantissa& mantissa, std::int64_t exponent, float& value) {
  std::array<char, canonical_capacity> text;
  std::size_t length = 0;
  if (negative) text[length++] = '-';
  text[length++] = '0';
  text[length++] = '.';
  std::copy_n(mantissa.digits.begin(), mantissa.count, text.begin() + static_cast<std::ptrdiff_t>(length));
  length += mantissa.count;
  if (mantissa.sticky) text[length++] = '1';
  text[length++] = 'e';
  const auto written = std::to_chars(text.data() + length, text.data() + text.size(), exponent);
  const char* const end = written.ptr;

  float converted = 0.0f;
  const auto result = std::from_chars(text.data(), end, converted, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    // 0.d x 10^exponent lies below 1 when exponent <= 0: an underflow.
    if (exponent > 0) return io_status::real_math_overflow;
    converted = negative ? -0.0f : 0.0f;
  } else if (result.ec != std::errc{}) {
    return io_status::invalid_real;
  }
  value = converted;
  return io_status::done;
}

// The common fields, read without the general scanners. Each gives exactly
// what the general reading gives, or declines (false) and leaves the field to it.

// An optional sign and 1 to 18 decimal digits, blanks and tabs anywhere: the
// magnitude stays below 10^18, so no digit saturates.
constexpr int plain_digits_limit = 18;

bool read_plain_integer(std::string_view field, std::int64_t min, std::int64_t max, std::int64_t& value,
                        IoStatus& status) {
  bool negative = false;
  bool sign_allowed = true;
  int digits = 0;
  std::uint64_t magnitude = 0;
  for (const char c : field) {
    if (is_blank_or_tab(c)) continue;
    if (is_decimal_digit(c)) {
      if (++digits > plain_digits_limit) return false;
      magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
    } else if ((c == '-' || c == '+') && sign_allowed) {
      negative = c == '-';
    } else {
      return false;
    }
    sign_allowed = false;
  }
  if (digits == 0) return false;
  status = store_in_range(negative, magnitude, min, max, value);
  return true;
}

// A sign, digits and at most one point, blanks and tabs anywhere: when the
// digits form an integer m of at most 2^24 and the value is m / 10^k with k at
// most 10, both m and 10^k are exact floats, and one correctly rounded division
// gives the float nearest to the decimal value, as from_chars does. (This needs
// float arithmetic done in float precision.)
constexpr std::uint64_t exact_float_integer_limit = std::uint64_t{1} << 24;
constexpr std::array<float, 11> exact_float_powers_of_ten = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                                             1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

bool read_plain_real(std::string_view field, int decimals, float& value) {
  if constexpr (FLT_EVAL_METHOD != 0) return false;
  const char* p = field.data();
  const char* end = p + field.size();
  while (p != end && is_blank_or_tab(end[-1])) --end;
  while (p != end && is_blank_or_tab(*p)) ++p;
  if (p == end) return false;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  std::uint64_t mantissa = 0;
  int digits = 0;
  int digits_after_point = 0;
  bool point_seen = false;
  for (; p != end; ++p) {
    const auto digit = static_cast<unsigned>(*p) - unsigned{'0'};
    if (digit < 10) {
      if (++digits > plain_digits_limit) return false;
      mantissa = mantissa * 10 + digit;
      digits_after_point += point_seen ? 1 : 0;
    } else if (*p == '.' && !point_seen) {
      point_seen = true;
    } else if (!is_blank_or_tab(*p)) {
      return false;
    }
  }
  if (digits == 0 || mantissa > exact_float_integer_limit) return false;
  const int scale = point_seen ? digits_after_point : decimals;
  if (scale < 0 || static_cast<std::size_t>(scale) >= exact_float_powers_of_ten.size()) return false;
  const float magnitude = static_cast<float>(mantissa) / exact_float_powers_of_ten[static_cast<std::size_t>(scale)];
  value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace

bool read_plain_decimal(std::string_view field, float& value) {
  if constexpr (FLT_EVAL_METHOD != 0) return false;
  constexpr int most_digits = 7;  // below 2^24
  std::uint32_t mantissa = 0;
  int digits = 0;
  int digits_after_point = 0;
  bool point_seen = false;
  for (const char c : field) {
    const auto digit = static_cast<unsigned>(c) - unsigned{'0'};
    if (digit < 10) {
      if (++digits > most_digits) return false;
      mantissa = mantissa * 10 + digit;
      digits_after_point += point_seen ? 1 : 0;
    } else if (c == '.' && !point_seen) {
      point_seen = true;
    } else {
      return false;
    }
  }
  if (digits == 0) return false;
  value = static_cast<float>(mantissa) / exact_float_powers_of_ten[static_cast<std::size_t>(digits_after_point)];
  return true;
}

IoStatus read_integer(std::string_view field, std::int64_t min, std::int64_t max, std::int64_t& value) {
  if (IoStatus status = io_status::done; read_plain_integer(field, min, max, value, status)) return status;
  if (std::count(field.begin(), field.end(), '#') > 1) return io_status::multiple_radix_specifiers;
  FieldCursor cursor(field);
  const bool negative = take_sign(cursor);
  ScannedDigits digits = scan_digits(cursor, 10);
  if (cursor.take('#')) {
    const std::uint64_t base = digits.any ? digits.magnitude : 16;
    if (base < 2 || base > 36) return io_status::illegal_radix_specifier;
    digits = scan_digits(cursor, base);
    if (!digits.any) return io_status::invalid_integer;
  }
  if (!cursor.at_end()) return io_status::invalid_integer;
  return store_in_range(negative, digits.magnitude, min, max, value);
}

IoStatus read_real(std::string_view field, int decimals, float& value) {
  if (read_plain_real(field, decimals, value)) return io_status::done;
  FieldCursor cursor(field);
  if (cursor.at_end()) {
    value = 0.0f;
    return io_status::done;
  }
  const bool negative = take_sign(cursor);
  bool point_seen = false;
  const Mantissa mantissa = scan_mantissa(cursor, point_seen);
  if (!mantissa.any_digit) return io_status::invalid_real;
  std::int64_t field_exponent = 0;
  if (!cursor.at_end() && !scan_exponent(cursor, field_exponent)) return io_status::invalid_real;

  if (mantissa.count == 0) {
    value = negative ? -0.0f : 0.0f;
    return io_status::done;
  }
  // Without a point the last `decimals` digits are decimals.
  const std::int64_t implied_shift = point_seen ? 0 : saturate_exponent(decimals);
  const std::int64_t exponent = saturate_exponent(saturate_exponent(mantissa.exponent) + field_exponent -
                                                  implied_shift);
  return convert_mantissa(negative, mantissa, exponent, value);
}

}  // namespace precipconv::field_input
