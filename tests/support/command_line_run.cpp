/*
 * Runs the command line inside the calling process: the arguments become an argv, memory files
 * stand in for the output streams, and their contents are gathered once the run returns.
 */
#include "support/command_line_run.h"

#include <algorithm>

#include "command_line/command_line.h"
#include "support/memory_file.h"

namespace precipconv::testing {

CommandLineRun run_command_line_on(const std::vector<std::string>& arguments, int standard_input,
                                   bool unnamed_files, ClosedStreams closed) {
  std::vector<std::string> texts = {"precipconv"};
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  // The pointers lead into `texts`, which must not grow from here on. The closing null is not
  // counted: two arguments give a count of 3 and four entries.
  std::vector<char*> argv;
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);

  const MemoryFile output("stdout");
  const MemoryFile errors("stderr");
  CommandLineStreams streams;
  streams.input_fd = standard_input;
  streams.output_fd = output.fd();
  streams.error_fd = errors.fd();
  streams.unnamed_files = unnamed_files;
  streams.input_closed = closed.input;
  streams.output_closed = closed.output;
  CommandLineRun run;
  run.exit_status = run_command_line(static_cast<int>(texts.size()), argv.data(), streams);
  run.stdout_bytes = output.contents();
  run.stderr_bytes = errors.contents();
  return run;
}

CommandLineRun run_command_line_in_process(const std::vector<std::string>& arguments,
                                           std::string_view standard_input) {
  // Held in a local so that the descriptor lasts until the run returns.
  const MemoryFile input("stdin", standard_input);
  return run_command_line_on(arguments, input.fd());
}

std::vector<std::string> files_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    names.push_back(std::filesystem::relative(entry.path(), folder).string());
  // A directory is walked in no fixed order; sorting lets a test compare the whole list.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace precipconv::testing
