#include <algorithm>
#include <array>
#include <cctype>

#include "precipconv/formats.h"
#include "readers/earthinfo_reader.h"
#include "readers/noaa_reader.h"
#include "readers/storm_reader.h"

namespace precipconv {

namespace {

constexpr std::array<InputFormat, 3> formats = {{
    {1, "storm", "1 = K7 Version 1 Storm File", "", "K7 Version 1 Storm File", storm_reader},
    {2, "earthinfo", "2 = Earth Info. Format File", "", "Earth Info. Format File", earthinfo_reader},
    {3, "noaa", "3 = NOAA Release B/Condensed or Basic Sequential", " Format",
     "NOAA Release B/Condensed or Basic Sequential Format", noaa_reader},
}};

bool same_letters(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

std::span<const InputFormat> input_formats() { return formats; }

const InputFormat* find_input_format(std::int32_t number) {
  for (const InputFormat& format : formats)
    if (format.number == number) return &format;
  return nullptr;
}

const InputFormat* find_input_format(std::string_view name) {
  for (const InputFormat& format : formats)
    if (same_letters(name, format.name) || (name.size() == 1 && name[0] == '0' + format.number)) return &format;
  return nullptr;
}

}  // namespace precipconv
