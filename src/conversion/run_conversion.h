#pragma once
// The conversion itself, on units the caller has opened: the description as
// the output's first record, then the reader of the format, whose days go
// through `days` to the daily text writer and every other sink, and the end
// of the record told to the sinks.
#include <array>
#include <cstdint>

#include "conversion/conversion_session.h"
#include "output/day_delivery.h"
#include "precipconv/formats.h"

namespace precipconv {

inline constexpr std::size_t description_length = 64;
using DescriptionText = std::array<char, description_length>;

// Writes the description to the output unit; an output unit of 0 is none.
// The reader is handed the session's reader notes and retained date.
void run_conversion(ConversionSession& session, std::int16_t input_unit, std::int16_t output_unit,
                    const InputFormat& format, std::int16_t trace_flag, const DescriptionText& description,
                    DayDelivery& days);

}  // namespace precipconv
