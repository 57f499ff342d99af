#pragma once
// The program's entry: one pass per conversion until a stop.
#include "precipconv/conversion.h"
#include "record_io/console.h"
#include "record_io/unit.h"

namespace precipconv {

class RecordIoSession;

// Runs the dialogue on the console and units of `session`, which it keeps
// from pass to pass, each pass converting through convert() with `engine`;
// never returns (the program ends through a stop or a run-time error).
[[noreturn]] void run_conversion_dialogue(RecordIoSession& session, const EngineSettings& engine);

struct ProgramSettings {
  FileBufferSizes buffers;  // tests make them tiny
  bool fast_lanes = true;
};

// A whole program run on the given console streams, in a session of its own:
// the exit status (0 after a stop, 1 after a run-time error).
int run_program(const ConsoleStreams& streams, const ProgramSettings& settings = {});

}  // namespace precipconv
