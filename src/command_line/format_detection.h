#pragma once
// Tells an input's format from its first bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace precipconv {

// How many bytes of the input the detection looks at.
inline constexpr std::size_t format_sample_size = 4096;

// 1 (storm file), 2 (Earth Info) or 3 (NOAA Release B); 0 when the bytes fit
// none of them. `whole_input` says that the sample is the whole input, so its
// last line is complete.
//   type 2: the first line that is not blank has at least four "|" and a digit
//           after the fourth;
//   type 3: every line is a list of integers, and the first record that is a
//           period or a day record is a period record of five values or more;
//   type 1: a title line, then a storm header: six right-justified integer
//           fields in columns 1-16 (2, 2, 2, 2, 4 and 4 columns), blanks after
//           them.
std::int16_t detect_format(std::string_view sample, bool whole_input);

// What the sample shows when detect_format tells no format, for a message:
// "is empty", "starts with a UTF-8 byte order mark ...", "holds binary
// data ...", or the first line that fits no format.
std::string unknown_format_reason(std::string_view sample, bool whole_input);

}  // namespace precipconv
