/*
 * Scales totals kept in hundredths of an inch to the picture's units and writes them as text. The
 * scaling comes first and the rounding last, to the decimals of the unit: 10 hundredths are 2.54
 * mm and give "2.5".
 */
#include "picture/total_units.h"

#include <charconv>
#include <cmath>

namespace precipconv {

double in_units(double hundredths, Units units) {
  switch (units) {
    case Units::hundredths:
      return hundredths;
    case Units::inches:
      return hundredths / 100;
    case Units::millimetres:
      return hundredths * 0.254;
  }
  return hundredths;
}

int decimals_of(Units units) {
  switch (units) {
    case Units::hundredths:
      return 0;
    case Units::inches:
      return 2;
    case Units::millimetres:
      return 1;
  }
  return 0;
}

std::string_view units_label(Units units) { return unit_symbol(units); }

std::string_view units_words(Units units) {
  return units == Units::hundredths ? "hundredths of an inch" : units_label(units);
}

std::string number_text(double value, int decimals) {
  // The largest double has 309 digits before the point; with a sign and the point, 41 places are
  // left for decimals.
  char digits[352];  // the longest double in fixed notation with a few decimals
  if (!std::isfinite(value)) value = 0;
  // No "-0" for a value that rounds to zero.
  if (std::fabs(value) < 0.5 * std::pow(10.0, -decimals)) value = 0;
  const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
  return std::string(digits, result.ptr);
}

std::string total_text(double hundredths, Units units) {
  return number_text(in_units(hundredths, units), decimals_of(units));
}

}  // namespace precipconv
