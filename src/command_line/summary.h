#pragma once
// The summary line of one file: text for people, JSON for programs.
#include <cstdint>
#include <string>
#include <string_view>

namespace precipconv {

struct FileResult;

// YYYYMMDD of a day number; 00000000 for no day.
std::string date_text_of(std::int32_t day);

// "station.txt: 19910901 to 19910930: days with precipitation 6, dry 24,
// missing 0", or "st.txt: not converted", with a line end.
std::string summary_text_line(const FileResult& result);

// One JSON object on one line: input, output, type, outcome, the date range
// and the day counts, the input's bytes and lines, and for a file that was not
// converted the error code, the line and the reason.
std::string summary_json_line(const FileResult& result);

// A JSON string: quotes, backslashes and control characters escaped; a byte
// that is not part of valid UTF-8 becomes U+FFFD.
std::string json_string(std::string_view bytes);

}  // namespace precipconv
