#pragma once
// The program's end: the stop and the run-time error. Both leave through the
// ProgramEnd exception, which the run's session catches: it writes the stop
// line or the run-time error report and closes every unit (record_io_session.h).
#include <cstdint>
#include <string>
#include <string_view>

#include "precipconv/io_failure.h"
#include "record_io/io_status.h"

namespace precipconv {

// The operations a run-time error names (the library's own, as its outcome
// tells them); a step back cannot fail, so none names it.
using Operation = IoOperation;

struct ProgramEnd {
  bool runtime_error = false;  // false: a stop of the program's own
  IoStatus number = io_status::done;
  Operation operation = Operation::read;
  std::string unit_name;
  // A close that failed before the end (of a unit of a conversion run
  // inside the program), reported where a failed close of the program's
  // own units would be: after the stop line or the run-time error.
  IoStatus earlier_close_number = io_status::done;
  std::string earlier_close_unit_name;
};

// Ends the program with "Stop - Program terminated." and exit status 0.
[[noreturn]] void stop_program();

// Ends the program with the report of the run-time error and exit status 1.
[[noreturn]] void raise_runtime_error(IoStatus number, Operation operation, std::string_view unit_name);

// The report's bytes: CR LF, "run-time error F6101: READ(CON)" CR LF,
// "- invalid INTEGER" CR LF.
std::string runtime_error_report(IoStatus number, Operation operation, std::string_view unit_name);

}  // namespace precipconv
