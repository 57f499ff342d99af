#pragma once
// One input file converted into its output, with its messages.
#include <cstdint>
#include <string>

#include "command_line/messages.h"
#include "command_line/options.h"
#include "command_line/progress_line.h"
#include "command_line/safe_output.h"
#include "precipconv/conversion.h"
#include "command_line/warning_counts.h"

namespace precipconv {

struct FileJob {
  std::string input;        // a file name, or "-" for standard input
  std::string output;       // a file name, or "-" for standard output
  std::string description;  // the output's first line, 64 characters
  std::string picture;      // the SVG picture of the record (--plot), or empty for none
};

// What every file of a run shares.
struct FileSettings {
  std::int16_t format_type = 0;  // 0: told from the input
  bool trace = false;
  bool no_clobber = false;
  int standard_input_fd = 0;
  int standard_output_fd = 1;
  int standard_error_fd = 2;
  bool fast_lanes = true;
  OutputFormat output_format = OutputFormat::day;
  Units units = Units::hundredths;
  bool units_given = false;  // the picture shows totals in `units` only when they were asked for
  bool verbose = false;  // every warning shown, not only the first of each kind
  bool skip_existing = false;
};

enum class FileOutcome : std::uint8_t {
  converted,
  skipped,           // the output is newer than its input and was kept (--skip-existing)
  conversion_error,  // bad input data
  failed,            // anything else: the input, the format, the output or a run-time error
};

struct FileResult {
  std::string input;
  std::string output;
  std::int16_t format_type = 0;  // 0 when it could not be told
  FileOutcome outcome = FileOutcome::failed;
  bool conversion_ran = false;
  ConversionOutcome conversion;  // when the conversion ran
  std::string reason;            // why it was not converted
  WarningCounts warnings;
};

// Converts one file: the output appears only when the whole input converted,
// and an existing output is left as it was otherwise. Every failure is
// reported through `sink`; `progress` may be null.
FileResult convert_file(const FileJob& job, const FileSettings& settings, TemporaryFiles& temporaries,
                        MessageSink& sink, ProgressLine* progress);

}  // namespace precipconv
