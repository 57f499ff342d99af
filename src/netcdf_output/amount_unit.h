#pragma once
// The unit of the amounts in an output file, and amounts in it.
#include <cstdint>
#include <optional>
#include <string_view>

#include "precipconv/units.h"

namespace precipconv {

// The amount of `hundredths` hundredths of an inch in `unit`, correctly
// rounded: the exact value is formed in integers and divided once.
double amount_in_unit(std::int64_t hundredths, Units unit);

// The factor that turns a stored whole number of hundredths into the unit
// (the CF scale_factor); none for hundredths themselves.
std::optional<double> scale_factor(Units unit);

}  // namespace precipconv
