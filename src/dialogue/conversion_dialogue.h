#pragma once
// The program's entry: one pass per conversion until a stop.
#include "record_io/console.h"
#include "record_io/unit.h"

namespace precipconv {

class ConversionSession;

// Runs the dialogue in `session`, which it keeps from pass to pass; never
// returns (the program ends through a stop or a run-time error).
[[noreturn]] void run_conversion_dialogue(ConversionSession& session);

struct ProgramSettings {
  FileBufferSizes buffers;  // tests make them tiny
  bool fast_lanes = true;
};

// A whole program run on the given console streams, in a session of its own:
// the exit status (0 after a stop, 1 after a run-time error).
int run_program(const ConsoleStreams& streams, const ProgramSettings& settings = {});

}  // namespace precipconv
