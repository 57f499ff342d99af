#pragma once
// Type 3: NOAA Release B files (free-form records led by a record code).
#include <cstdint>

#include "output/day_delivery.h"

namespace precipconv {

void noaa_reader(std::int16_t input_unit, std::int16_t trace_flag, DayDelivery& days);

}  // namespace precipconv
