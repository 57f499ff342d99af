#pragma once
// The program's end: the stop and the run-time error. Both leave through the
// ProgramEnd exception, which the program's entry (or a test) catches and hands
// to finish_program, so whole conversions can run in-process.
#include <cstdint>
#include <string>
#include <string_view>

#include "record_io/io_status.h"

namespace precipconv {

struct ProgramEnd {
  int exit_status;  // 0 after a stop, 1 after a run-time error
};

// The operations that can raise a run-time error: an open reports through its
// status, and a step back cannot fail.
enum class Operation : std::uint8_t { read, write, close };

// "Stop - Program terminated." on a line of its own; ends with exit status 0.
[[noreturn]] void stop_program();

// Reports the run-time error on standard error and ends with exit status 1.
[[noreturn]] void raise_runtime_error(IoStatus number, Operation operation, std::string_view unit_name);

// The report's bytes: CR LF, "run-time error F6101: READ(CON)" CR LF,
// "- invalid INTEGER" CR LF.
std::string runtime_error_report(IoStatus number, Operation operation, std::string_view unit_name);

// Closes every unit with what was written, ends an open console line and
// flushes the console; returns the exit status (1 when a close failed).
int finish_program(const ProgramEnd& end);

}  // namespace precipconv
