#pragma once
// The units in which the picture gives totals, and the totals' text in them.
#include <cstdint>
#include <string>
#include <string_view>

#include "precipconv/units.h"

namespace precipconv {

// A total given in hundredths of an inch, in `units`.
double in_units(double hundredths, Units units);
// The decimals that a total shows in `units`: 0, 2 and 1.
int decimals_of(Units units);
// The units as a heading gives them in brackets: "in", "mm", "0.01 in".
std::string_view units_label(Units units);
// The word after a total in a sentence: "in", "mm", "hundredths of an inch".
std::string_view units_words(Units units);

// A total in hundredths of an inch as text in `units` with their decimals:
// 4567 gives "4567", "45.67" and "1160.0". A number that is not finite
// counts as 0.
std::string total_text(double hundredths, Units units);
// `value` (already in some units) with `decimals` decimals.
std::string number_text(double value, int decimals);

}  // namespace precipconv
