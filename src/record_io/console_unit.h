#pragma once
// The console unit inside the record layer: its record sink and source, the
// console read bracket, and the raw writes of the program's end.
#include <string_view>

#include "record_io/io_status.h"
#include "record_io/record_stream.h"

namespace precipconv {

// Output records with carriage control. A statement's `stay` takes effect
// when the statement ends (end_console_write).
RecordSink& console_sink();
// 0, or the failure of the statement's output.
[[nodiscard]] IoStatus end_console_write();
// One whole output statement of one record of the characters as they stand:
// what appending them to console_sink(), ending the record and
// end_console_write() do, in one call.
[[nodiscard]] IoStatus write_console_record(std::string_view chars);
// The same for the record of `head` followed by `tail`.
[[nodiscard]] IoStatus write_console_record(std::string_view head, std::string_view tail);

// Input records, one line each. begin_console_read writes the pending line
// end (unless the line stays open for typing) and flushes the output;
// end_console_read closes the console line, whatever the read gave.
RecordSource& console_source();
// 0, or the failure of the output written out before the read.
[[nodiscard]] IoStatus begin_console_read();
void end_console_read();

// Writes the line end of an open console line.
void end_console_line();
// Writes bytes to standard output as they are, outside any record.
void write_console_raw(std::string_view bytes);
// Writes bytes to standard error after flushing standard output.
void write_console_error(std::string_view bytes);
// Writes out what standard output holds: 0 or the error number of the failure.
IoStatus flush_console();

}  // namespace precipconv
