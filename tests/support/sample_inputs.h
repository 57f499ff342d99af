#pragma once
// Small input files of the three formats, written for the command-line tests.
#include <string_view>

namespace precipconv::testing {

// Storm file: two storms in July 1948.
inline constexpr std::string_view storm_sample =
    "Storm file\r\n48 7 4 5   3   5\r\n12\r\n3\r\n7\r\n48 7 5 1   2   2\r\n1\r\n2\r\n";
// The same, with its second value not a number (line 4).
inline constexpr std::string_view storm_sample_bad_value =
    "Storm file\r\n48 7 4 5   3   5\r\n12\r\nx\r\n7\r\n48 7 5 1   2   2\r\n1\r\n2\r\n";
// Earth Info: one day, 11 June 1994, with its total.
inline constexpr std::string_view earthinfo_sample =
    "417945|COOP|HOURLY|HPCP|06/11/1994|0.00||0.00||0.00||0.00||0.00||0.00||0.00||0.00||0.00||0.00||0.00||"
    "0.00||0.00||0.00||0.04||0.21||0.35||0.08||0.00||0.00||0.00||0.00||0.00||0.00||0.68||\r\n";
// The same day, its stated total not the sum of its hours.
inline constexpr std::string_view earthinfo_sample_total_mismatch =
    "417945|COOP|HOURLY|HPCP|06/11/1994|0.00||0.00||0.00||0.00||0.00||0.00||0.00||0.00||0.00||0.00||0.00||"
    "0.00||0.00||0.00||0.04||0.21||0.35||0.08||0.00||0.00||0.00||0.00||0.00||0.00||0.70||\r\n";
// NOAA Release B: September 1991 with one wet day.
inline constexpr std::string_view noaa_sample = "4 1991 9 1991 9\r\n8 991 9 3\r\n9 5 12\r\n9 6 3\r\n10 25 0\r\n10\r\n";

}  // namespace precipconv::testing
