#pragma once
// Shared by the fuzz targets: a private working directory, whole program runs
// inside the fuzzing process, and the checks every run must pass.
//
// A violated check prints what was expected and aborts, so libFuzzer keeps the
// input and a corpus replay fails.
//
// The targets change the current directory (the program opens its files by
// name), so every path given to a fuzzer or a replay must be absolute.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "record_io/console.h"
#include "record_io/io_status.h"
#include "support/memory_file.h"

namespace precipconv::fuzzing {

using Bytes = std::span<const std::uint8_t>;

[[noreturn]] void fail(std::string_view invariant, std::string_view detail = {});
inline void require(bool holds, std::string_view invariant, std::string_view detail = {}) {
  if (!holds) fail(invariant, detail);
}

std::string_view as_text(Bytes bytes);

// Makes a fresh directory under the temporary directory the current one; the
// first call only. It is removed at exit.
void enter_private_directory();

void write_file(const char* name, std::string_view bytes);
// False when the file cannot be opened.
bool read_file(const char* name, std::string& bytes);
// Removes every entry of the current directory.
void remove_all_files();
// The names of the current directory's entries ("." and ".." left out).
std::vector<std::string> file_names();

struct ProgramRun {
  std::string output;  // standard output
  std::string errors;  // standard error
  int exit_status = -1;
};

struct ConsoleKind {
  bool input_interactive = false;
  bool output_terminal = false;
};

// Standard input, output and error of the runs: memory files made once.
struct ConsoleFiles {
  testing::MemoryFile input{"stdin"};
  testing::MemoryFile output{"stdout"};
  testing::MemoryFile errors{"stderr"};

  // `typed` alone on standard input, the other two emptied; the streams on them.
  ConsoleStreams refill(std::string_view typed, ConsoleKind kind = {});
};
ConsoleFiles& console_files();

// The whole program with `answers` as standard input, on memory files.
// `fast_lanes` off sends every record along the general path.
ProgramRun run_whole_program(std::string_view answers, ConsoleKind kind = {}, bool fast_lanes = true);

// The command line with `argv` and `standard_input`, on memory files.
ProgramRun run_whole_command_line(int argc, char** argv, std::string_view standard_input);

// The run-time error report of standard error, taken apart.
struct RuntimeErrorReport {
  IoStatus number = 0;
  std::string_view operation;  // READ, WRITE, OPEN or CLOSE
  std::string_view unit;       // CON, internal or a file name
};

inline constexpr std::string_view stop_line = "Stop - Program terminated.\r\n";

// Exit status 0 or 1. After 0: standard error empty and standard output ends
// with the stop line. After 1: standard error holds exactly one report of the
// table's form and message; unless a file could fail to be written out, the
// stop line was not printed. Returns the report (number 0 after a stop).
RuntimeErrorReport check_program_end(const ProgramRun& run, bool close_may_fail);

// One record of the daily file after the description.
struct DayRecord {
  std::int64_t year = 0;
  std::int64_t month = 0;
  std::int64_t day = 0;
  std::array<std::int64_t, 24> hours{};
};

struct DailyFile {
  std::string_view description;  // the first record, without its line end
  std::vector<DayRecord> days;
};

// The daily file's form: every record ends with CR LF; the first is the
// description of exactly 64 characters; each further record holds 27 integers
// separated by one blank: a date that day_number accepts, its month and day in
// range, then 24 int32 amounts whose real32 total is not 0. An empty file has
// no description and no days.
DailyFile check_daily_file(std::string_view bytes);

// The dates of the progress line on standard output, in order: each written
// day shows "    YYYYMMDD" after a lone CR. Each must be the date of the
// record written for it.
void check_progress_dates(std::string_view output, const DailyFile& file);

// The days with positive precipitation of each summary on standard output.
std::vector<std::int64_t> summary_positive_days(std::string_view output);

// The console line before the stop line (without its line end); empty when
// there is none.
std::string_view line_before_stop(std::string_view output);

}  // namespace precipconv::fuzzing
