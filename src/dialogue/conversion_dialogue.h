#pragma once
// The program's entry: one pass per conversion until a stop.
#include "record_io/console.h"

namespace precipconv {

// Runs the dialogue; never returns (the program ends through a stop or a
// run-time error).
[[noreturn]] void run_conversion_dialogue();

// A whole program run on the given console streams, with every module's state
// set up afresh: the exit status (0 after a stop, 1 after a run-time error).
int run_program(const ConsoleStreams& streams);

}  // namespace precipconv
