/*
 * Formats a run-time error as report text and, separately, throws the program's end as an
 * exception; raising an error only records its number, operation and unit name, and builds no
 * text.
 */
#include "record_io/program_end.h"

namespace precipconv {

namespace {

std::string_view operation_label(Operation operation) {
  switch (operation) {
    case Operation::read: return ": READ(";
    case Operation::write: return ": WRITE(";
    case Operation::open: return ": OPEN(";
    case Operation::close: return ": CLOSE(";
  }
  return ": ";
}

}  // namespace

std::string runtime_error_report(IoStatus number, Operation operation, std::string_view unit_name) {
  const int n = number;
  std::string text = "\r\nrun-time error F";
  // Four digits with leading zeros, thousands first: 6101 gives 6, 1, 0, 1, and 62 would give
  // 0062.
  text += static_cast<char>('0' + n / 1000 % 10);
  text += static_cast<char>('0' + n / 100 % 10);
  text += static_cast<char>('0' + n / 10 % 10);
  text += static_cast<char>('0' + n % 10);
  text += operation_label(operation);
  text += unit_name;
  text += ")\r\n- ";
  text += io_status_message(number);
  text += "\r\n";
  return text;
}

void stop_program() { throw ProgramEnd{}; }

void raise_runtime_error(IoStatus number, Operation operation, std::string_view unit_name) {
  ProgramEnd end;
  end.runtime_error = true;
  end.number = number;
  end.operation = operation;
  // Copied into the exception's own string, since the viewed characters may be gone once the stack
  // unwinds.
  end.unit_name = unit_name;
  throw end;
}

}  // namespace precipconv
