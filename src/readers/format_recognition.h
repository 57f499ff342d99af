#pragma once
// How each input format is told from the first bytes of a file: the rules
// that the format table holds (precipconv/formats.h), from what the readers
// know of their records.
#include <string_view>
#include <vector>

namespace precipconv {

// The complete lines of the first bytes, without their line ends; the last
// one only when `whole_input` says that the bytes are all of the input.
std::vector<std::string_view> sample_lines(std::string_view sample, bool whole_input);

bool is_blank_line(std::string_view line);

// Type 1: a title line, then a storm header: six right-justified integer
// fields in columns 1-16 (2, 2, 2, 2, 4 and 4 columns), blanks after them.
bool recognises_storm_file(std::string_view sample, bool whole_input);
// Type 2: the first line that is not blank has at least four "|" and a digit
// after the fourth.
bool recognises_earthinfo_file(std::string_view sample, bool whole_input);
// Type 3: every line is a list of integers, and the first record that is a
// period or a day record is a period record of five values or more.
bool recognises_noaa_file(std::string_view sample, bool whole_input);

}  // namespace precipconv
