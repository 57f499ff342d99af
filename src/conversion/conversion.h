#pragma once
// One conversion as a call: an input file of one of the three formats becomes a
// daily file. The dialogue, the command line, the tests and the fuzzers all
// convert through this entry. A conversion owns all of its state, so
// conversions may run at the same time on different threads.
#include <cstdint>
#include <string>
#include <string_view>

#include "output/conversion_summary.h"
#include "readers/reader_session.h"

namespace precipconv {

// What a conversion tells while it runs, on the thread that runs it. Every
// call has a default that ignores it.
class ConversionListener {
 public:
  virtual ~ConversionListener() = default;
  // A reader's warning that lets the conversion go on, with the input line
  // and the day number it is about (0 when none); `text` says it for a person.
  virtual void warning(WarningKind /*kind*/, std::int64_t /*line*/, std::int32_t /*day*/, std::string_view /*text*/) {}
  // One trace line (asked for with the trace flag), as the console shows it.
  virtual void trace_line(std::string_view /*text*/) {}
  // Every counted day, dry or wet, in the order of delivery: its day number
  // and the total of its hours in hundredths of an inch.
  virtual void day_counted(std::int32_t /*day*/, float /*total*/) {}
};

struct ConversionRequest {
  std::int16_t format_type = 0;  // 1 storm file, 2 Earth Info, 3 NOAA Release B
  // Open for reading; the conversion closes it. `input_name` names it in
  // messages.
  int input_fd = -1;
  std::string input_name;
  // Open for writing, empty; the conversion closes it.
  int output_fd = -1;
  std::string output_name;
  // The first line of the output: padded with blanks or cut to 64 characters.
  std::string description;
  bool trace = false;
  // The fast lanes of the record layer and the writer; off, every record takes
  // the general path (the same bytes, slower).
  bool fast_lanes = true;
  ConversionListener* listener = nullptr;  // may be null
};

enum class ConversionResult : std::uint8_t {
  converted,         // the whole input was converted
  conversion_error,  // bad input data: `error_code` and `line` tell where
  runtime_error,     // a failed read or write: `reason` holds the report
};

struct ConversionOutcome {
  ConversionResult result = ConversionResult::converted;
  DayCounts counts;               // as far as the conversion came
  std::int64_t days_missing = 0;  // from the first to the last day
  std::int16_t error_code = 0;    // the reader's conversion error code (0 for a stop without one)
  std::int64_t line = 0;          // the input line where it stopped; 0 when none
  std::string reason;             // what went wrong, for a message; empty when converted
  std::uint64_t input_bytes = 0;  // bytes and lines of the input read
  std::uint64_t input_lines = 0;
};

// Converts the whole input. Never throws for bad input: every failure comes
// back in the outcome, and what was written before it is in the output.
ConversionOutcome convert(const ConversionRequest& request);

}  // namespace precipconv
