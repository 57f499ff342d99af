#pragma once
// Type 2: Earth Info files (one day per line, fields separated by "|").
#include <cstdint>

#include "output/day_delivery.h"

namespace precipconv {

void earthinfo_reader(std::int16_t input_unit, std::int16_t trace_flag, DayDelivery& days);

}  // namespace precipconv
