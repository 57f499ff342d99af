#pragma once
// Whole command-line runs inside the test process.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace precipconv::testing {

struct CommandLineRun {
  std::string stdout_bytes;
  std::string stderr_bytes;
  int exit_status = -1;
};

// Runs the command line with `arguments` (the program name is added) and
// `standard_input` as standard input, on memory files.
CommandLineRun run_command_line_in_process(const std::vector<std::string>& arguments,
                                           std::string_view standard_input = {});

// The same with the descriptor `standard_input` (a pipe, say) as standard
// input; `unnamed_files` off writes every output to a named temporary file.
// Which standard streams the run takes as closed when the program started.
struct ClosedStreams {
  bool input = false;
  bool output = false;
};

CommandLineRun run_command_line_on(const std::vector<std::string>& arguments, int standard_input,
                                   bool unnamed_files = true, ClosedStreams closed = {});

// The names of the files in a folder and its subfolders, relative to it, sorted.
std::vector<std::string> files_in(const std::filesystem::path& folder);

}  // namespace precipconv::testing
