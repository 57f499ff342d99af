#include "dialogue/conversion_dialogue.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "output/calendar.h"
#include "output/conversion_summary.h"
#include "precipconv/conversion.h"
#include "precipconv/formats.h"
#include "record_io/console.h"
#include "record_io/program_end.h"
#include "record_io/record_io_session.h"
#include "record_io/transfer.h"
#include "record_io/unit.h"

namespace precipconv {

namespace {

constexpr std::size_t text_length = 64;
// The longest line the console hands over; a name prompt reads it whole so
// that a name longer than the kept 64 characters can be refused, not cut.
constexpr std::size_t console_record_length = 132;

using DialogueText = std::array<char, text_length>;
using ConsoleLine = std::array<char, console_record_length>;

// What the dialogue remembers from pass to pass; every pass overwrites each
// answer before use, but for a format type answered with a null value. The
// conversions carry the Earth Info reader's stage and the date the date
// texts retain from one pass to the next too.
struct DialogueRecord {
  DialogueText input_file_name{};
  std::int16_t format_type = 0;
  std::int16_t trace_flag = 0;
  DialogueText output_file_name{};
  DialogueText output_description{};
  CarriedState carried;
};

constexpr std::int16_t input_unit = 1;
constexpr std::int16_t output_unit = 2;

constexpr Layout prompt_layout = make_layout(R"(" ? ", stay)");
constexpr Layout whole_line_layout = make_layout("A132");
constexpr Layout text_layout = make_layout("A64");

enum class NameAnswer : std::uint8_t { blank, fits, too_long };

void write_empty_line() { write_free_form(console); }

void write_banner() {
  write_empty_line();
  write_free_form(console, {"Utility for Converting K7 Precip Files"});
  write_empty_line();
  write_free_form(console, {R"(Returns File in "YYYY MM DD P1 P2 ... P24" Format)"});
  write_free_form(console, {"  where Pi = Hourly Precip in Hundreths of Inch"});
  write_empty_line();
}

void write_prompt() { write_fields(console, prompt_layout); }

// Prompts for a file name and keeps its first 64 characters. A line whose
// first 64 characters are blank is a blank answer, whatever follows them.
NameAnswer ask_file_name(DialogueText& name) {
  write_prompt();
  ConsoleLine line{};
  read_fields(console, whole_line_layout, {std::span<char>(line)});
  std::copy_n(line.begin(), name.size(), name.begin());
  if (trimmed_length(name) == 0) return NameAnswer::blank;
  if (static_cast<std::size_t>(trimmed_length(line)) > name.size()) return NameAnswer::too_long;
  return NameAnswer::fits;
}

// Opens the unit under a name that fits; a name that does not fit opens nothing.
bool open_named_unit(std::int16_t unit, NameAnswer answer, const DialogueText& name, ExistenceRule rule) {
  return answer == NameAnswer::fits && open_unit(unit, name, rule) == io_status::done;
}

void report_open_failure() { write_free_form(console, {"File Conversion Error"}); }

void write_format_menu() {
  write_empty_line();
  write_free_form(console, {"Enter Input File Format Type:"});
  for (const InputFormat& format : input_formats()) {
    if (format.menu_text_continued.empty())
      write_free_form(console, {format.menu_text});
    else
      write_free_form(console, {format.menu_text, format.menu_text_continued});
  }
}

// Reads the format type into the record, so that a null answer ("," or "/")
// keeps the type of the pass before (0 in the first pass, which stops). A
// negative answer asks for the trace lines. Types outside the table stop the
// program. The negation is taken in 32 bits, since -32768 has no positive int16.
const InputFormat& ask_format_type(DialogueRecord& dialogue) {
  write_format_menu();
  write_prompt();
  read_free_form(console, {dialogue.format_type});
  const std::int16_t typed = dialogue.format_type;
  dialogue.trace_flag = typed < 0 ? 1 : 0;
  const std::int32_t magnitude = typed < 0 ? -std::int32_t{typed} : std::int32_t{typed};
  const InputFormat* format = find_input_format(magnitude);
  if (format == nullptr) stop_program();
  dialogue.format_type = format->number;
  return *format;
}

void ask_description(DialogueRecord& dialogue) {
  write_free_form(console, {"Enter Output File Description:"});
  write_prompt();
  read_fields(console, text_layout, {std::span<char>(dialogue.output_description)});
  write_empty_line();
  write_empty_line();
}

// How the program ends after a conversion that did not come to its end: the
// run-time error that ended it, or the reader's stop; a failed close of the
// conversion's output comes after either, as the program's own would.
[[noreturn]] void end_program_after(const ConversionOutcome& outcome) {
  ProgramEnd end;
  if (const std::optional<IoFailure>& failure = outcome.io_failure) {
    end.runtime_error = true;
    end.number = static_cast<IoStatus>(failure->number);
    end.operation = failure->operation;
    end.unit_name = failure->name;
  }
  if (const std::optional<IoFailure>& failure = outcome.close_failure) {
    end.earlier_close_number = static_cast<IoStatus>(failure->number);
    end.earlier_close_unit_name = failure->name;
  }
  throw end;
}

// The summary, its dates written with the retained date, which they update.
void write_summary(const ConversionOutcome& outcome, CarriedState& carried) {
  CalendarDate retained = calendar_date(carried.retained_date);
  write_conversion_summary(outcome.counts, retained);
  carried.retained_date = public_date(retained);
}

// Converts the open input unit into the open output unit: the conversion
// reads and writes the units' files through their byte streams, its console
// records shown on the dialogue's console with the progress line. The output
// starts (a file that existed is cut) before the conversion, where the
// description's write would start it.
void convert_units(DialogueRecord& dialogue, const InputFormat& format, RecordIoSession& session,
                   const EngineSettings& engine) {
  const IoStatus started = start_unit_output(output_unit);
  if (started != io_status::done) raise_runtime_error(started, Operation::write, unit_name(output_unit));

  ConversionRequest request;
  request.format = &format;
  request.input = unit_byte_source(input_unit);
  request.input_name = std::string(unit_name(input_unit));
  request.output = unit_byte_sink(output_unit);
  request.output_name = std::string(unit_name(output_unit));
  request.description = std::string(dialogue.output_description.data(), dialogue.output_description.size());
  request.trace = dialogue.trace_flag != 0;
  request.console = &session.shown_console_records();
  request.progress = true;
  request.carried = &dialogue.carried;
  const ConversionOutcome outcome = convert(request, engine);

  if (outcome.io_failure || !outcome.whole_input) end_program_after(outcome);
  write_summary(outcome, dialogue.carried);
  if (const std::optional<IoFailure>& failure = outcome.close_failure)
    raise_runtime_error(static_cast<IoStatus>(failure->number), Operation::close, failure->name);
}

// One pass up to its end or its failed open; the caller closes the units.
void run_pass(DialogueRecord& dialogue, RecordIoSession& session, const EngineSettings& engine) {
  write_banner();
  write_free_form(console, {"Enter Input File Name or Blank Line to Quit"});
  const NameAnswer input_answer = ask_file_name(dialogue.input_file_name);
  if (input_answer == NameAnswer::blank) stop_program();
  if (!open_named_unit(input_unit, input_answer, dialogue.input_file_name, ExistenceRule::must_exist)) {
    report_open_failure();
    return;
  }

  const InputFormat& format = ask_format_type(dialogue);

  write_empty_line();
  write_free_form(console, {"Enter Output File Name:"});
  const NameAnswer output_answer = ask_file_name(dialogue.output_file_name);
  if (output_answer == NameAnswer::blank) stop_program();
  write_empty_line();
  if (!open_named_unit(output_unit, output_answer, dialogue.output_file_name,
                       ExistenceRule::create_or_replace)) {
    report_open_failure();
    return;
  }

  ask_description(dialogue);
  convert_units(dialogue, format, session, engine);
}

}  // namespace

void run_conversion_dialogue(RecordIoSession& session, const EngineSettings& engine) {
  DialogueRecord dialogue;
  for (;;) {
    run_pass(dialogue, session, engine);
    close_unit(output_unit);
    close_unit(input_unit);
  }
}

int run_program(const ConsoleStreams& streams, const ProgramSettings& settings) {
  RecordIoSettings session_settings;
  session_settings.console = streams;
  session_settings.buffers = settings.buffers;
  session_settings.fast_lanes = settings.fast_lanes;
  RecordIoSession session(session_settings);
  const EngineSettings engine{settings.fast_lanes, settings.buffers};
  clear_console_screen();
  try {
    run_conversion_dialogue(session, engine);
  } catch (const ProgramEnd& end) {
    return session.finish(end);
  }
}

}  // namespace precipconv
