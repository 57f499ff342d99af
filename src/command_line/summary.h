#pragma once
// The summary line of one file: text for people, JSON for programs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace precipconv {

struct FileResult;

// YYYYMMDD of a day number; 00000000 for no day.
std::string date_text_of(std::int32_t day);

// "station.txt: 19910901 to 19910930: days with precipitation 6, dry 24,
// missing 0" (and ", warnings: incorrect total 2" when there were any), or
// "st.txt: not converted: REASON", or "st.txt: skipped: REASON", with a line
// end.
std::string summary_text_line(const FileResult& result);

// The outcomes of a run's files, counted.
struct RunTally {
  std::size_t converted = 0;
  std::size_t skipped = 0;
  std::size_t failed = 0;
  void add(const FileResult& result);
};

// "200 files: 197 converted, 3 failed" (skipped files too, when there are
// any), with a line end.
std::string tally_text_line(const RunTally& tally);

// One JSON object on one line: input, output (null when none was written),
// type, outcome, the date range, the day counts and the warnings per kind;
// for a converted file the input's bytes and lines; for a file that was not
// converted the error code, the line where it stopped and the reason.
std::string summary_json_line(const FileResult& result);

// A JSON string: quotes, backslashes and control characters escaped; a byte
// that is not part of valid UTF-8 becomes U+FFFD.
std::string json_string(std::string_view bytes);

}  // namespace precipconv
