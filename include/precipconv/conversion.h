#pragma once
// One conversion as a call: an input of one of the three formats becomes a
// daily file, or any other output built from its days. The dialogue, the
// command line, the Python module, the tests and the fuzzers all convert
// through this entry. A conversion owns all of its state, so conversions may
// run at the same time on different threads.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "precipconv/byte_io.h"
#include "precipconv/console_listener.h"
#include "precipconv/dates.h"
#include "precipconv/day.h"
#include "precipconv/formats.h"
#include "precipconv/io_failure.h"
#include "precipconv/warning.h"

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
  // Every counted day, dry or wet, in the order of delivery.
  virtual void day_counted(const Day& /*day*/) {}
};

// What a run of conversions carries from one to the next, as the dialogue
// does from pass to pass; a conversion on its own starts from the defaults.
struct CarriedState {
  // The stage the Earth Info reader reached last: the code of its conversion
  // errors met before it reaches a stage of its own.
  std::int16_t earthinfo_error_code = 0;
  // The date that the dates written for a day that is no date repeat (all
  // zero until a date was written).
  Date retained_date;
};

struct ConversionRequest {
  const InputFormat* format = nullptr;  // an entry of input_formats()
  ByteSource* input = nullptr;
  std::string input_name;  // names the input in messages
  // The daily text file; null for none (the days then go to `sinks` alone).
  ByteSink* output = nullptr;
  std::string output_name;
  // The daily file's first line: padded with blanks or cut to 64 characters.
  std::string description;
  bool trace = false;
  ConversionListener* listener = nullptr;  // may be null
  std::vector<DaySink*> sinks;             // more takers of the same days, in this order
  ConsoleListener* console = nullptr;  // may be null
  // The "+" record of each wet day's date for the console listener.
  bool progress = false;
  // Read at the start and updated at the end; null for the defaults.
  CarriedState* carried = nullptr;
};

// How the library runs, apart from what a request asks: the fast lanes
// recognise the common record shapes; off, every record takes the general
// path (the same bytes, slower), for checking one against the other. The
// buffers' sizes change no byte either (tests make them tiny, to cut
// records at every place), except that a record is read up to
// `buffers.max_record` characters.
struct EngineSettings {
  bool fast_lanes = true;
  FileBufferSizes buffers;
};

enum class ConversionResult : std::uint8_t {
  converted,         // the whole input was converted
  conversion_error,  // bad input data: `error_code` and `line` tell where
  runtime_error,     // a failed read or write: `reason` holds the report
};

struct ConversionOutcome {
  ConversionResult result = ConversionResult::converted;
  DayCounts counts;                // as far as the conversion came
  std::int64_t days_missing = 0;   // from the first to the last day
  std::int16_t error_code = 0;     // the reader's conversion error code (0 for a stop without one)
  std::int64_t line = 0;           // the input line where it stopped; 0 when none
  std::string reason;              // what went wrong, for a message; empty when converted
  // For a conversion error: the text of the input record where it stopped
  // (without its line end; empty when none), and the column in it where the
  // reader found the fault (from 1; 0 when it does not say).
  std::string record_text;
  std::int32_t column = 0;
  // Where that record begins in the input, in bytes from its start (for a
  // compressed input, in its decompressed bytes); -1 when it is not known.
  std::int64_t record_offset = -1;
  std::uint64_t input_bytes = 0;   // bytes and lines of the input read
  std::uint64_t input_lines = 0;
  // The reader came to the end of its input (also after a conversion error
  // that it reports and reads on from, as the NOAA reader does); false when
  // it stopped at a conversion error or a failure ended the conversion.
  bool whole_input = false;
  // The read or write that ended the conversion, when one did.
  std::optional<IoFailure> io_failure;
  // Writing out and closing the output at the end, when that failed: after a
  // whole input it makes the outcome a runtime_error; after another ending it
  // is told here only.
  std::optional<IoFailure> close_failure;
};

// Converts the whole input. Never throws for bad input or failed I/O: every
// failure comes back in the outcome, and what was written before it is in
// the output. The sinks' finish() is called only for a whole input.
ConversionOutcome convert(const ConversionRequest& request, const EngineSettings& engine = {});

// The same with the input read from the file `input_path` and the daily file
// written to `output_path` (created, or cut to nothing; empty for none); the
// request's own input and output are not used. A file that cannot be opened
// is a run-time error whose reason gives the system's own words.
ConversionOutcome convert_named_files(ConversionRequest request, const std::string& input_path,
                                      const std::string& output_path, const EngineSettings& engine = {});

}  // namespace precipconv
