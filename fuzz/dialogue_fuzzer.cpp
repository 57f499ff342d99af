// The dialogue's typed answers: the fuzz input is standard input.
//
// The first byte chooses the console: bit 0 an interactive standard input,
// bit 1 a terminal as standard output. A second run with the other kind of
// standard output (and of standard input, when no line is too long for it to
// matter) must give the same results. The private directory holds one input
// file of each format under the names the seeds type (in1.txt, in2.txt,
// in3.txt), made afresh for every run. A "/" typed becomes "|", so that no
// name reaches a file outside the private directory.
#include <algorithm>
#include <array>
#include <map>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"

namespace precipconv::fuzzing {
namespace {

struct InputFile {
  const char* name;
  std::string_view bytes;
};

constexpr std::array<InputFile, 3> input_files = {{
    {"in1.txt",
     "Storm file\r\n48 7 4 5   3   5\r\n12\r\n3\r\n7\r\n48 7 5 1   2   2\r\n1\r\n2\r\n"},
    {"in2.txt",
     "417945|COOP|HOURLY|HPCP|06/11/1994|0.00||0.00||0.00||0.00||0.00||0.00||0.00||0.00||0.00||0.00||0.00||"
     "0.00||0.00||0.00||0.04||0.21||0.35||0.08||0.00||0.00||0.00||0.00||0.00||0.00||0.68||\r\n"},
    {"in3.txt", "4 1991 9 1991 9\r\n8 991 9 3\r\n9 5 12\r\n9 6 3\r\n10 25 0\r\n10\r\n"},
}};

// A typed ESC could come back on the console in a trace line of a file that
// the run wrote itself; it becomes "~".
std::string typed_answers(Bytes bytes) {
  std::string answers(as_text(bytes));
  for (char& c : answers) {
    if (c == '/') c = '|';
    if (c == '\x1b') c = '~';
  }
  return answers;
}

constexpr std::string_view screen_clear = "\x1b[2J\x1b[H";

std::string_view without_screen_clear(std::string_view output) {
  return output.substr(0, screen_clear.size()) == screen_clear ? output.substr(screen_clear.size()) : output;
}

// No line reaches the console's 132 characters.
bool all_lines_short(std::string_view answers) {
  std::size_t start = 0;
  while (start <= answers.size()) {
    const std::size_t end = std::min(answers.find('\n', start), answers.size());
    if (end - start >= 132) return false;
    start = end + 1;
  }
  return true;
}

// Every file of the directory after a run: an input file left as it was, or
// a daily file (an output, maybe written over an input file) or an empty file
// (an output whose description was never typed).
// Returns every file's name and bytes.
std::map<std::string, std::string> check_files() {
  std::map<std::string, std::string> files;
  std::string bytes;
  for (const InputFile& input : input_files)
    require(read_file(input.name, bytes), "no input file disappears", input.name);
  for (const std::string& name : file_names()) {
    require(read_file(name.c_str(), bytes), "every file of the directory can be read", name);
    const auto input = std::find_if(input_files.begin(), input_files.end(),
                                    [&](const InputFile& file) { return name == file.name; });
    if (input == input_files.end() || bytes != input->bytes) check_daily_file(bytes);
    files[name] = bytes;
  }
  return files;
}

struct Session {
  ProgramRun run;
  std::map<std::string, std::string> files;
};

// One run in a directory holding only the input files, with its checks.
Session run_session(const std::string& answers, ConsoleKind console) {
  remove_all_files();
  for (const InputFile& input : input_files) write_file(input.name, input.bytes);
  Session session;
  session.run = run_whole_program(answers, console);
  check_program_end(session.run, false);
  // The screen is cleared once, and only on a terminal.
  const std::string_view output = session.run.output;
  if (console.output_terminal) {
    require(output.substr(0, screen_clear.size()) == screen_clear, "a terminal's screen is cleared first",
            output.substr(0, 20));
    require(output.find('\x1b', screen_clear.size()) == std::string_view::npos, "the screen is cleared only once");
  } else {
    require(output.find('\x1b') == std::string_view::npos, "redirected output carries no escape bytes");
  }
  session.files = check_files();
  return session;
}

}  // namespace
}  // namespace precipconv::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace precipconv::fuzzing;
  enter_private_directory();
  const Bytes bytes(data, size);
  const std::uint8_t options = bytes.empty() ? 0 : bytes[0];
  const std::string answers = typed_answers(bytes.empty() ? bytes : bytes.subspan(1));
  ConsoleKind console;
  console.input_interactive = (options & 1) != 0;
  console.output_terminal = (options & 2) != 0;
  const Session first = run_session(answers, console);

  // A terminal as standard output only adds the screen clear; an interactive
  // standard input only refuses lines of 132 characters or more.
  ConsoleKind other = console;
  other.output_terminal = !console.output_terminal;
  if (all_lines_short(answers)) other.input_interactive = !console.input_interactive;
  const Session second = run_session(answers, other);
  require(second.run.exit_status == first.run.exit_status, "the console's kind leaves the exit status");
  require(second.run.errors == first.run.errors, "the console's kind leaves standard error", second.run.errors);
  require(without_screen_clear(second.run.output) == without_screen_clear(first.run.output),
          "the console's kind leaves standard output but for the screen clear");
  require(second.files == first.files, "the console's kind leaves the files");
  return 0;
}
