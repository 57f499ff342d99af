/*
 * Notes conversion errors in the reader session and passes warnings to its listener. Every error
 * goes through note_error, which asks the input unit for its current line and last record, so a
 * report must come before the reader moves on to another record. A later error replaces an earlier
 * one.
 */
#include "readers/conversion_report.h"

#include <string>

#include "record_io/program_end.h"
#include "record_io/transfer.h"
#include "record_io/unit.h"

namespace precipconv {

namespace {

std::int64_t current_line(std::int16_t input_unit) {
  return static_cast<std::int64_t>(unit_position(input_unit).record);
}

void note_error(ReaderSession& notes, std::int16_t code, std::int16_t input_unit, std::string_view reason,
                std::int32_t column) {
  ConversionError& error = notes.error;
  error.reported = true;
  error.code = code;
  error.line = current_line(input_unit);
  error.reason = std::string(reason);
  // Before the first record the line is 0, and there is no record text or offset to ask for.
  error.record = error.line > 0 ? last_record_text(input_unit) : std::string();
  error.offset = error.line > 0 ? last_record_offset(input_unit) : std::nullopt;
  error.column = column;
}

}  // namespace

void report_conversion_error(ReaderSession& notes, std::int16_t code, std::int16_t input_unit,
                             std::string_view reason, std::int32_t column) {
  note_error(notes, code, input_unit, reason, column);
  write_free_form(console, {"File Conversion Error, Code =", code});
}

void stop_with_conversion_error(ReaderSession& notes, std::int16_t code, std::int16_t input_unit,
                                std::string_view reason, std::int32_t column) {
  report_conversion_error(notes, code, input_unit, reason, column);
  stop_program();
}

void stop_conversion(ReaderSession& notes, std::int16_t input_unit, std::string_view reason) {
  // Code 0 and column 0 stand for none, and nothing is printed here.
  note_error(notes, 0, input_unit, reason, 0);
  stop_program();
}

void report_warning(ReaderSession& notes, WarningKind kind, std::int16_t input_unit, std::int32_t day,
                    std::string_view text) {
  // Without a listener the warning is dropped; the session's error is left untouched either way.
  if (ReaderListener* listener = notes.listener())
    listener->warning(kind, current_line(input_unit), day, text);
}

}  // namespace precipconv
