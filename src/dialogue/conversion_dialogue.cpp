#include "dialogue/conversion_dialogue.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "output/calendar.h"
#include "output/daily_writer.h"
#include "readers/earthinfo_reader.h"
#include "readers/noaa_reader.h"
#include "readers/reader_state.h"
#include "readers/storm_reader.h"
#include "record_io/console.h"
#include "record_io/program_end.h"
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

// What the dialogue remembers; every pass overwrites each field before use.
struct DialogueRecord {
  DialogueText input_file_name{};
  std::int16_t format_type = 0;
  std::int16_t trace_flag = 0;
  DialogueText output_file_name{};
  DialogueText output_description{};
};

DialogueRecord dialogue;

constexpr std::int16_t input_unit = 1;
constexpr std::int16_t output_unit = 2;

constexpr Layout prompt_layout = make_layout(R"(" ? ", stay)");
constexpr Layout whole_line_layout = make_layout("A132");
constexpr Layout text_layout = make_layout("A64");

// The writer reads neither the day nor the hours in start and finish.
constexpr std::int32_t unused_day = 0;
constexpr std::array<std::int32_t, 24> unused_hours{};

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
  write_free_form(console, {"1 = K7 Version 1 Storm File"});
  write_free_form(console, {"2 = Earth Info. Format File"});
  write_free_form(console, {"3 = NOAA Release B/Condensed or Basic Sequential", " Format"});
}

// Reads the format type; a negative answer asks for the trace lines. Types
// outside 1 to 3 stop the program. The negation is taken in 32 bits, since
// -32768 has no positive int16.
void ask_format_type() {
  write_format_menu();
  write_prompt();
  std::int16_t typed = 0;
  read_free_form(console, {typed});
  dialogue.trace_flag = typed < 0 ? 1 : 0;
  const std::int32_t magnitude = typed < 0 ? -std::int32_t{typed} : std::int32_t{typed};
  if (magnitude < 1 || magnitude > 3) stop_program();
  dialogue.format_type = static_cast<std::int16_t>(magnitude);
}

void ask_description() {
  write_free_form(console, {"Enter Output File Description:"});
  write_prompt();
  read_fields(console, text_layout, {std::span<char>(dialogue.output_description)});
  write_empty_line();
  write_empty_line();
  write_fields(output_unit, text_layout, {dialogue.output_description});
}

void run_reader_of_format_type() {
  switch (dialogue.format_type) {
    case 1: storm_reader(input_unit, output_unit, dialogue.trace_flag); break;
    case 2: earthinfo_reader(input_unit, output_unit, dialogue.trace_flag); break;
    default: noaa_reader(input_unit, output_unit, dialogue.trace_flag); break;
  }
}

void convert() {
  daily_writer(output_unit, unused_day, unused_hours, WriterMode::start);
  run_reader_of_format_type();
  daily_writer(output_unit, unused_day, unused_hours, WriterMode::finish);
}

// One pass up to its end or its failed open; the caller closes the units.
void run_pass() {
  write_banner();
  write_free_form(console, {"Enter Input File Name or Blank Line to Quit"});
  const NameAnswer input_answer = ask_file_name(dialogue.input_file_name);
  if (input_answer == NameAnswer::blank) stop_program();
  if (!open_named_unit(input_unit, input_answer, dialogue.input_file_name, ExistenceRule::must_exist)) {
    report_open_failure();
    return;
  }

  ask_format_type();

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

  ask_description();
  convert();
}

void reset_dialogue() { dialogue = DialogueRecord{}; }

}  // namespace

void run_conversion_dialogue() {
  for (;;) {
    run_pass();
    close_unit(output_unit);
    close_unit(input_unit);
  }
}

int run_program(const ConsoleStreams& streams) {
  reset_console(streams);
  reset_units();
  reset_calendar();
  reset_daily_writer();
  reset_reader_state();
  reset_dialogue();
  clear_console_screen();
  try {
    run_conversion_dialogue();
  } catch (const ProgramEnd& end) {
    return finish_program(end);
  }
}

}  // namespace precipconv
