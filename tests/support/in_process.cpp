/*
 * Runs the whole program inside the test process, with in-memory files in place of its standard
 * streams, and reads those files back as the result. A test can first enter a scratch directory,
 * so that the relative file names in its answers resolve there. The file helpers work in binary,
 * so CR LF line ends pass through unchanged.
 */
#include "support/in_process.h"

#include <fstream>
#include <random>
#include <sstream>

#include "dialogue/conversion_dialogue.h"
#include "support/memory_file.h"

namespace precipconv::testing {

TempDir::TempDir() : previous_(std::filesystem::current_path()) {
  std::random_device random;
  const auto base = std::filesystem::temp_directory_path();
  // create_directory returns false when the directory already exists, so a clash draws another
  // number instead of sharing it.
  for (;;) {
    path_ = base / ("precipconv-test-" + std::to_string(random()));
    if (std::filesystem::create_directory(path_)) break;
  }
  std::filesystem::current_path(path_);
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The old directory is restored before the removal; the error_code overloads report failures
  // without throwing from the destructor.
  std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void write_file(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

RunResult run_in_process(std::string_view answers, bool interactive, const ProgramSettings& settings) {
  const MemoryFile input("stdin", answers);
  const MemoryFile output("stdout");
  const MemoryFile errors("stderr");
  ConsoleStreams streams;
  streams.input_fd = input.fd();
  streams.output_fd = output.fd();
  streams.error_fd = errors.fd();
  streams.input_interactive = interactive;
  streams.output_terminal = false;
  RunResult result;
  result.exit_status = run_program(streams, settings);
  result.stdout_bytes = output.contents();
  result.stderr_bytes = errors.contents();
  return result;
}

}  // namespace precipconv::testing
