#include "record_io/program_end.h"

#include "record_io/console_unit.h"
#include "record_io/unit_table.h"

namespace precipconv {

namespace {

std::string_view operation_label(Operation operation) {
  switch (operation) {
    case Operation::read: return ": READ(";
    case Operation::write: return ": WRITE(";
    case Operation::close: return ": CLOSE(";
  }
  return ": ";
}

void report(IoStatus number, Operation operation, std::string_view unit_name) {
  write_console_error(runtime_error_report(number, operation, unit_name));
}

}  // namespace

std::string runtime_error_report(IoStatus number, Operation operation, std::string_view unit_name) {
  const int n = number;
  std::string text = "\r\nrun-time error F";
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

void stop_program() {
  end_console_line();
  write_console_raw("Stop - Program terminated.\r\n");
  throw ProgramEnd{0};
}

void raise_runtime_error(IoStatus number, Operation operation, std::string_view unit_name) {
  report(number, operation, unit_name);
  throw ProgramEnd{1};
}

int finish_program(const ProgramEnd& end) {
  int exit_status = end.exit_status;
  std::string_view failed_name;
  const IoStatus close_status = close_all_units(failed_name);
  if (close_status != io_status::done) {
    report(close_status, Operation::close, failed_name);
    exit_status = 1;
  }
  end_console_line();
  const IoStatus console_status = flush_console();
  if (console_status != io_status::done && exit_status == 0) {
    report(console_status, Operation::write, "CON");
    exit_status = 1;
  }
  return exit_status;
}

}  // namespace precipconv
