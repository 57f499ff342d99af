#include "output/value_text.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "record_io/transfer.h"

namespace precipconv {

namespace {

// The decimals looked at: a value is rounded at the fifth one.
constexpr std::int16_t max_decimals = 5;
constexpr Layout scratch_layout = make_layout("F16.5");
using ScratchText = std::array<char, 16>;

// Layout texts built at run time for the value's field, such as "(i12)",
// "(f12.3)" and "(E12.06)". A value text is written through a layout like
// every other number of the system, so the daily records follow the field
// rules of the console and the files (no zero before the point, rounding at
// the field's decimals, asterisks when it does not fit). The layouts are texts
// because their width is value_text's argument, which a constant layout
// cannot take.
using LayoutText = std::array<char, 16>;
constexpr Layout integer_layout_text = make_layout(R"layout("(i", I2, ")")layout");
constexpr Layout fixed_layout_text = make_layout(R"layout("(f", I2, ".", I1, ")")layout");
constexpr Layout exponent_layout_text = make_layout(R"layout("(E", I2, ".", I2.2, ")")layout");

// The exponent field shows width - 6 digits: the point and E+xx take 5 columns
// and one is kept for the sign.
constexpr std::int16_t exponent_columns = 6;

bool is_whole(float value) { return std::isfinite(value) && std::trunc(value) == value; }

// 10 to the power width: from this magnitude on the exponent form is used.
// The powers up to 10^22 are exact doubles, taken from a table (pow is costly
// and gives the same exact values).
constexpr auto exact_powers_of_ten = [] {
  std::array<double, 23> powers{};
  double power = 1.0;
  for (double& p : powers) {
    p = power;
    power *= 10.0;
  }
  return powers;
}();

double power_of_ten(int exponent) {
  if (exponent >= 0 && static_cast<std::size_t>(exponent) < exact_powers_of_ten.size())
    return exact_powers_of_ten[static_cast<std::size_t>(exponent)];
  return std::pow(10.0, exponent);
}

// Below the exponent form's limit a whole value's digits always fit the field,
// but a negative one needs a further column for its sign.
bool integer_fits(std::int64_t value, std::int16_t width) {
  return value >= 0 || static_cast<double>(value) > -power_of_ten(width - 1);
}

// The layout texts of one width.
struct WidthLayouts {
  LayoutText integer;
  std::array<LayoutText, max_decimals + 1> fixed;  // by decimals, 1 to 5
  LayoutText exponent;
};

WidthLayouts build_layouts(std::int16_t width) {
  WidthLayouts layouts;
  write_fields(std::span<char>(layouts.integer), integer_layout_text, {width});
  for (std::int16_t decimals = 1; decimals <= max_decimals; ++decimals)
    write_fields(std::span<char>(layouts.fixed[static_cast<std::size_t>(decimals)]), fixed_layout_text,
                 {width, decimals});
  write_fields(std::span<char>(layouts.exponent), exponent_layout_text,
               {width, static_cast<std::int16_t>(width - exponent_columns)});
  return layouts;
}

// The texts of value_width, the width that value_text is always called with,
// are built once for the process and never change; another width's are built
// into `other`.
const WidthLayouts& layouts_of_width(std::int16_t width, WidthLayouts& other) {
  static const WidthLayouts standard_layouts = build_layouts(value_width);
  if (width == value_width) return standard_layouts;
  other = build_layouts(width);
  return other;
}

std::string_view text_of(const LayoutText& layout) { return std::string_view(layout.data(), layout.size()); }

void write_integer_text(std::int64_t value, std::int16_t width, ValueText& text) {
  WidthLayouts other;
  write_fields(std::span<char>(text), text_of(layouts_of_width(width, other).integer), {value});
}

void write_fixed_text(float value, std::int16_t width, std::int16_t decimals, ValueText& text) {
  WidthLayouts other;
  write_fields(std::span<char>(text),
               text_of(layouts_of_width(width, other).fixed[static_cast<std::size_t>(decimals)]), {value});
}

void write_exponent_text(float value, std::int16_t width, ValueText& text) {
  WidthLayouts other;
  write_fields(std::span<char>(text), text_of(layouts_of_width(width, other).exponent), {value});
}

}  // namespace

void value_text(float value, std::int16_t width, ValueText& text) {
  if (!(static_cast<double>(std::fabs(value)) < power_of_ten(width))) {
    write_exponent_text(value, width, text);
    return;
  }
  // A whole value is written exactly, not through its 7 significant digits;
  // only a negative one too long for the field takes the exponent form.
  if (is_whole(value)) {
    const auto whole = static_cast<std::int64_t>(value);
    if (integer_fits(whole, width))
      write_integer_text(whole, width, text);
    else
      write_exponent_text(value, width, text);
    return;
  }
  const std::int16_t decimals = decimal_places(value);
  if (decimals > 0) {
    write_fixed_text(value, width, decimals, text);
    return;
  }
  // No decimals left at 5-decimal rounding: the integer part, truncated.
  write_integer_text(static_cast<std::int64_t>(value), width, text);
}

std::int16_t decimal_places(float value) {
  ScratchText scratch;
  write_fields(std::span<char>(scratch), scratch_layout, {value});
  constexpr auto last = static_cast<std::int16_t>(std::tuple_size_v<ScratchText>);
  std::int16_t decimals = max_decimals;
  for (std::int16_t position = last; position > last - max_decimals; --position) {
    if (char_at(scratch, position) != '0') break;
    --decimals;
  }
  return decimals;
}

// A position outside the text reads as the separator, a blank.
std::int16_t char_at(std::span<const char> text, std::int16_t position) {
  if (position < 1 || static_cast<std::size_t>(position) > text.size()) return value_separator;
  return static_cast<std::int16_t>(static_cast<unsigned char>(text[static_cast<std::size_t>(position - 1)]));
}

}  // namespace precipconv
