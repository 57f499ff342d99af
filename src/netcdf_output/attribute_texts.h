#pragma once
// The texts a station file stores: NetCDF readers decode them as UTF-8, so
// bytes of a file name or description that are not UTF-8 are replaced.
#include <string>
#include <string_view>

namespace precipconv {

// The text with every byte that does not belong to a valid UTF-8 sequence
// replaced by U+FFFD.
std::string valid_utf8(std::string_view text);

// The description line without its trailing blanks.
std::string_view trimmed_description(std::string_view line);

// The station identifier a file name gives: its base name without the last
// extension ("data/st042.txt" gives "st042"; ".hidden" stays as it is).
std::string_view station_id_of_file(std::string_view file_name);

}  // namespace precipconv
