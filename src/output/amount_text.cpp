#include <charconv>
#include <cstdlib>
#include <cstring>

#include "precipconv/units.h"

namespace precipconv {

namespace {

// `value` as a decimal with `decimals` digits after the point, from its
// integer count of the last digit's units.
std::size_t fixed_point_text(std::int64_t scaled, int decimals, char* out) {
  char* p = out;
  if (scaled < 0) *p++ = '-';
  // The magnitude of the most negative int64 does not fit an int64.
  const std::uint64_t magnitude = scaled < 0 ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
  std::uint64_t unit = 1;
  for (int i = 0; i < decimals; ++i) unit *= 10;
  p = std::to_chars(p, out + amount_text_room, magnitude / unit).ptr;
  *p++ = '.';
  std::uint64_t fraction = magnitude % unit;
  for (int i = decimals - 1; i >= 0; --i) {
    p[i] = static_cast<char>('0' + fraction % 10);
    fraction /= 10;
  }
  return static_cast<std::size_t>(p + decimals - out);
}

}  // namespace

std::optional<Units> units_named(std::string_view name) {
  if (name == "hundredths") return Units::hundredths;
  if (name == "in") return Units::inches;
  if (name == "mm") return Units::millimetres;
  return std::nullopt;
}

std::string_view unit_name(Units units) {
  switch (units) {
    case Units::inches: return "in";
    case Units::millimetres: return "mm";
    default: return "hundredths";
  }
}

std::string_view unit_symbol(Units units) {
  switch (units) {
    case Units::inches: return "in";
    case Units::millimetres: return "mm";
    default: return "0.01 in";
  }
}

std::size_t amount_text(std::int64_t hundredths, Units units, char* out) {
  switch (units) {
    case Units::inches: return fixed_point_text(hundredths, 2, out);
    // 0.254 mm a hundredth: thousandths of a millimetre, 254 a hundredth. The
    // sum of 24 int32 hours times 254 stays far inside the int64 range.
    case Units::millimetres: return fixed_point_text(hundredths * 254, 3, out);
    default: return static_cast<std::size_t>(std::to_chars(out, out + amount_text_room, hundredths).ptr - out);
  }
}

}  // namespace precipconv
