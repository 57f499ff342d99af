/*
 * Ties each format's number, name and menu text to its recognition rule and its reader in a
 * constant table, and finds entries by number, by name or by a file's first bytes. The lookups
 * return pointers into that table, valid for the whole run, or nullptr when nothing matches.
 */
#include <algorithm>
#include <array>
#include <cctype>

#include "precipconv/formats.h"
#include "readers/earthinfo_reader.h"
#include "readers/format_recognition.h"
#include "readers/noaa_reader.h"
#include "readers/storm_reader.h"

namespace precipconv {

namespace {

// detection_order names these rows by position, so moving a row means changing it too.
constexpr std::array<InputFormat, 3> formats = {{
    {1, "storm", "1 = K7 Version 1 Storm File", "", "K7 Version 1 Storm File", recognises_storm_file,
     storm_reader},
    {2, "earthinfo", "2 = Earth Info. Format File", "", "Earth Info. Format File", recognises_earthinfo_file,
     earthinfo_reader},
    {3, "noaa", "3 = NOAA Release B/Condensed or Basic Sequential", " Format",
     "NOAA Release B/Condensed or Basic Sequential Format", recognises_noaa_file, noaa_reader},
}};

bool same_letters(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// The order in which detection tries the formats' rules.
constexpr std::array<std::size_t, 3> detection_order = {1, 2, 0};

}  // namespace

std::span<const InputFormat> input_formats() { return formats; }

const InputFormat* find_input_format(std::int32_t number) {
  for (const InputFormat& format : formats)
    if (format.number == number) return &format;
  return nullptr;
}

const InputFormat* detect_input_format(std::string_view first_bytes, bool whole_input) {
  // The first match wins: positions 1, 2, 0 try formats 2, 3 and then 1, so the storm rule sees
  // just what the others turn down.
  for (const std::size_t i : detection_order)
    if (formats[i].recognises(first_bytes, whole_input)) return &formats[i];
  return nullptr;
}

const InputFormat* find_input_format(std::string_view name) {
  for (const InputFormat& format : formats)
    if (same_letters(name, format.name) || (name.size() == 1 && name[0] == '0' + format.number)) return &format;
  return nullptr;
}

}  // namespace precipconv
