#pragma once
// The units the outputs other than the daily file may give amounts in, and
// their exact decimal texts: the input's hundredths of an inch, inches with
// two decimals, or millimetres (a hundredth is 0.254 mm exactly) with three.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace precipconv {

enum class Units : std::uint8_t { hundredths, inches, millimetres };

// The option's words: "hundredths", "in", "mm".
std::optional<Units> units_named(std::string_view name);
std::string_view unit_name(Units units);
// The units as udunits writes them: "0.01 in", "in", "mm".
std::string_view unit_symbol(Units units);

// The longest text amount_text writes.
inline constexpr std::size_t amount_text_room = 32;

// The amount of `hundredths` hundredths of an inch in `units`, as an exact
// decimal text ("-0.05", "1.270"), written to `out`; returns its length.
std::size_t amount_text(std::int64_t hundredths, Units units, char* out);

}  // namespace precipconv
