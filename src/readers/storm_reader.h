#pragma once
// Type 1: storm files (a title line, then storms of a header and its value records).
#include <cstdint>

#include "output/day_delivery.h"

namespace precipconv {

void storm_reader(std::int16_t input_unit, std::int16_t trace_flag, DayDelivery& days);

}  // namespace precipconv
