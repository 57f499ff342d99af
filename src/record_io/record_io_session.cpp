/*
 * Builds the console, unit table and layout cache of one run, pairing each with its own destroy
 * function, and shuts them down through finish(). That call reports how the run ended, closes the
 * units, then flushes the console, folding failures into one exit status.
 */
#include "record_io/record_io_session.h"

#include "record_io/console_unit.h"
#include "record_io/session_parts.h"
#include "record_io/unit_table.h"

namespace precipconv {

RecordIoSession::RecordIoSession(const RecordIoSettings& settings)
    : console_(make_console_state(settings.console), destroy_console_state),
      units_(make_unit_table(settings.buffers, settings.console_unit ? console_unit_name : std::string_view()),
             destroy_unit_table),
      layout_texts_(make_layout_text_cache(), destroy_layout_text_cache),
      fast_lanes_(settings.fast_lanes) {}

// Members go in reverse order of declaration: the thread binding first, so the session is no
// longer current while its parts are destroyed, the console last.
RecordIoSession::~RecordIoSession() = default;

ConsoleListener& RecordIoSession::shown_console_records() { return shown_records(*console_); }

RecordIoSession& current_record_io() { return ThreadBinding<RecordIoSession>::current(); }

void RecordIoSession::report(IoStatus number, Operation operation, std::string_view unit_name) {
  write_console_error(runtime_error_report(number, operation, unit_name));
}

IoStatus RecordIoSession::close_all_units(std::string& failed_name) {
  return close_every_unit(*units_, failed_name);
}

int RecordIoSession::finish(const ProgramEnd& end) {
  int exit_status = 0;
  if (end.runtime_error) {
    report(end.number, end.operation, end.unit_name);
    exit_status = 1;
  } else {
    end_console_line();
    write_console_raw("Stop - Program terminated.\r\n");
  }
  std::string failed_name;
  IoStatus close_status = close_all_units(failed_name);
  // A failure met in closing here wins; the one carried in `end` counts only when this close
  // succeeded.
  if (close_status == io_status::done && end.earlier_close_number != io_status::done) {
    close_status = end.earlier_close_number;
    failed_name = end.earlier_close_unit_name;
  }
  if (close_status != io_status::done) {
    report(close_status, Operation::close, failed_name);
    exit_status = 1;
  }
  end_console_line();
  const IoStatus console_status = flush_console();
  // A failed flush is reported only while the status is still 0: after a run-time error or failed
  // close it adds nothing.
  if (console_status != io_status::done && exit_status == 0) {
    report(console_status, Operation::write, console_unit_name);
    exit_status = 1;
  }
  return exit_status;
}

}  // namespace precipconv
