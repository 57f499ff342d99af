#pragma once
// The input formats: their numbers, names, menu texts and readers, in one table.
#include <array>
#include <cstdint>
#include <string_view>

#include "readers/earthinfo_reader.h"
#include "readers/noaa_reader.h"
#include "readers/storm_reader.h"

namespace precipconv {

// Reads the whole input unit and hands every day to the daily writer.
using Reader = void (*)(std::int16_t input_unit, std::int16_t output_unit, std::int16_t trace_flag);

struct InputFormat {
  std::int16_t number;                     // the format type typed at the menu
  std::string_view name;                   // a short name for messages and summaries
  std::string_view menu_text;              // the menu line
  std::string_view menu_text_continued;    // a second text shown directly behind it, or empty
  Reader reader;
};

inline constexpr std::array<InputFormat, 3> input_formats = {{
    {1, "storm", "1 = K7 Version 1 Storm File", "", storm_reader},
    {2, "earthinfo", "2 = Earth Info. Format File", "", earthinfo_reader},
    {3, "noaa", "3 = NOAA Release B/Condensed or Basic Sequential", " Format", noaa_reader},
}};

// The format of the number, or nullptr for a number outside the table.
constexpr const InputFormat* find_input_format(std::int32_t number) {
  for (const InputFormat& format : input_formats)
    if (format.number == number) return &format;
  return nullptr;
}

}  // namespace precipconv
