/*
 * Carries out formatted, free-form and whole-record transfers between item lists and the console,
 * numbered units or character spans in memory. Each call picks a RecordSink or RecordSource, lets
 * the layout or free-form code move the items through it, and then settles the resulting status.
 * Writes raise their failures here as run-time errors, while reads either hand the status back or
 * pass it through require_done. No state is kept here between calls; open units and the console
 * hold their own.
 */
#include "record_io/transfer.h"

#include <optional>

#include "record_io/console.h"
#include "record_io/console_unit.h"
#include "record_io/free_form_input.h"
#include "record_io/free_form_output.h"
#include "record_io/internal_text.h"
#include "record_io/layout_text_cache.h"
#include "record_io/layout_transfer.h"
#include "record_io/program_end.h"
#include "record_io/unit.h"
#include "record_io/unit_table.h"

namespace precipconv {

namespace {

constexpr std::string_view internal_name = "internal";

// The span points into the list's own array, which the caller's statement keeps alive until the
// transfer returns, so it must not be stored beyond that.
std::span<const OutItem> span_of(OutItems items) { return {items.begin(), items.size()}; }
std::span<const InItem> span_of(InItems items) { return {items.begin(), items.size()}; }

// A read without a status: the end of file and every failure end the program.
void require_done(IoStatus status, std::string_view unit_name) {
  if (status == io_status::done) return;
  // End of file is a status of -1, not an error number, so it is exchanged for the run-time error
  // that stands for it; other failures keep their number.
  raise_runtime_error(status == io_status::end_of_file ? io_status::end_of_file_encountered : status,
                      Operation::read, unit_name);
}

void require_written(const RecordSink& sink, std::string_view unit_name) {
  if (sink.status() != io_status::done) raise_runtime_error(sink.status(), Operation::write, unit_name);
}

// Looking up the sink also clears the unit's write status, so what a statement checks afterwards
// is its own failure and not one already reported. A unit that is not open gives null, and the
// dereference relies on the raise not returning.
RecordSink& open_sink(std::int16_t unit) {
  RecordSink* sink = unit_sink(unit);
  if (sink == nullptr) raise_runtime_error(io_status::file_read_only, Operation::write, unit_name(unit));
  return *sink;
}

// A unit that is not open becomes a status instead of a report, so callers that asked for the
// status receive this case too.
template <class Read>
IoStatus read_unit(std::int16_t unit, Read read) {
  RecordSource* source = unit_source(unit);
  return source != nullptr ? read(*source) : io_status::file_not_open_for_reading;
}

// The end of a console output statement: its failure ends the program.
void end_console_statement() {
  const IoStatus status = end_console_write();
  if (status != io_status::done) raise_runtime_error(status, Operation::write, console_unit_name);
}

template <class Read>
IoStatus read_console(Read read) {
  // A failure handed back here belongs to console output, so it is raised as a write error even
  // though a read was asked for.
  const IoStatus written = begin_console_read();
  if (written != io_status::done) raise_runtime_error(written, Operation::write, console_unit_name);
  const IoStatus status = read(console_source());
  // The console read is ended before the status is judged, so end of file and failed reads pass
  // through here as well.
  end_console_read();
  return status;
}

void write_internal(std::span<char> internal_text, const Layout& layout, OutItems items) {
  InternalTextSink sink(internal_text);
  write_with_layout(sink, layout, span_of(items));
  // The statement is ended before the status is checked, so a failure noted while ending it is
  // reported too.
  sink.end_statement();
  require_written(sink, internal_name);
}

IoStatus read_internal(std::span<const char> internal_text, const Layout& layout, InItems items) {
  InternalTextSource source(internal_text);
  return read_with_layout(source, layout, span_of(items));
}

}  // namespace

void write_fields(Console, const Layout& layout, OutItems items) {
  write_with_layout(console_sink(), layout, span_of(items));
  end_console_statement();
}

void write_fields(std::int16_t unit, const Layout& layout, OutItems items) {
  RecordSink& sink = open_sink(unit);
  write_with_layout(sink, layout, span_of(items));
  require_written(sink, unit_name(unit));
}

void write_fields(std::span<char> internal_text, const Layout& layout, OutItems items) {
  write_internal(internal_text, layout, items);
}

void write_fields(std::span<char> internal_text, std::string_view layout_text, OutItems items) {
  // Declared outside the if so that a layout parsed into it lives until the write is over. A null
  // layout leaves the internal text untouched.
  std::optional<Layout> scratch;
  if (const Layout* layout = layout_of_text(layout_text, scratch)) write_internal(internal_text, *layout, items);
}

void read_fields(Console, const Layout& layout, InItems items) {
  require_done(read_console([&](RecordSource& source) { return read_with_layout(source, layout, span_of(items)); }),
               console_unit_name);
}

void read_fields(std::int16_t unit, const Layout& layout, InItems items) {
  require_done(read_fields(unit, layout, items, with_status), unit_name(unit));
}

IoStatus read_fields(std::int16_t unit, const Layout& layout, InItems items, WithStatus) {
  // The lambda runs before read_unit returns, so the layout and items it captures by reference are
  // still alive.
  return read_unit(unit, [&](RecordSource& source) { return read_with_layout(source, layout, span_of(items)); });
}

void read_fields(std::span<const char> internal_text, const Layout& layout, InItems items) {
  require_done(read_internal(internal_text, layout, items), internal_name);
}

IoStatus read_fields(std::span<const char> internal_text, const Layout& layout, InItems items, WithStatus) {
  return read_internal(internal_text, layout, items);
}

void write_free_form(Console, OutItems items) {
  write_free_form_items(console_sink(), span_of(items));
  end_console_statement();
}

void read_free_form(Console, InItems items) {
  require_done(read_console([&](RecordSource& source) { return read_free_form_items(source, span_of(items)); }),
               console_unit_name);
}

void read_free_form(std::int16_t unit, InItems items) {
  require_done(read_free_form(unit, items, with_status), unit_name(unit));
}

IoStatus read_free_form(std::int16_t unit, InItems items, WithStatus) {
  return read_unit(unit, [&](RecordSource& source) { return read_free_form_items(source, span_of(items)); });
}

void write_record(std::int16_t unit, std::string_view chars) {
  RecordSink& sink = open_sink(unit);
  // An empty text still makes a record: on a file unit, just the line end.
  if (!chars.empty()) sink.append(chars);
  sink.end_record();
  // The unit's name is looked up only for the report.
  if (sink.status() != io_status::done) require_written(sink, unit_name(unit));
}

void write_record(Console, std::string_view chars) {
  const IoStatus status = write_console_record(chars);
  if (status != io_status::done) raise_runtime_error(status, Operation::write, console_unit_name);
}

void write_record(Console, std::string_view head, std::string_view tail) {
  const IoStatus status = write_console_record(head, tail);
  if (status != io_status::done) raise_runtime_error(status, Operation::write, console_unit_name);
}

std::int16_t trimmed_length(std::span<const char> text) {
  // Counts down from the end: "AB  " goes from 4 to 2, and a text of blanks alone, or an empty
  // one, gives 0. The length test comes first, so text[length - 1] is never read at length 0.
  std::size_t length = text.size();
  while (length > 0 && text[length - 1] == ' ') --length;
  return static_cast<std::int16_t>(length);
}

}  // namespace precipconv
