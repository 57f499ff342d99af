#include "support/in_process.h"

#include <sys/mman.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "dialogue/conversion_dialogue.h"

namespace precipconv::testing {

TempDir::TempDir() : previous_(std::filesystem::current_path()) {
  std::random_device random;
  const auto base = std::filesystem::temp_directory_path();
  for (;;) {
    path_ = base / ("precipconv-test-" + std::to_string(random()));
    if (std::filesystem::create_directory(path_)) break;
  }
  std::filesystem::current_path(path_);
}

TempDir::~TempDir() {
  std::error_code ignored;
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

namespace {

int memory_file(const char* name, std::string_view bytes) {
  const int fd = memfd_create(name, 0);
  if (fd < 0) throw std::runtime_error("memfd_create failed");
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) throw std::runtime_error("write failed");
    done += static_cast<std::size_t>(n);
  }
  ::lseek(fd, 0, SEEK_SET);
  return fd;
}

std::string memory_file_contents(int fd) {
  std::string bytes;
  ::lseek(fd, 0, SEEK_SET);
  char block[4096];
  for (;;) {
    const ssize_t n = ::read(fd, block, sizeof block);
    if (n <= 0) break;
    bytes.append(block, static_cast<std::size_t>(n));
  }
  return bytes;
}

}  // namespace

RunResult run_in_process(std::string_view answers, bool interactive) {
  ConsoleStreams streams;
  streams.input_fd = memory_file("stdin", answers);
  streams.output_fd = memory_file("stdout", {});
  streams.error_fd = memory_file("stderr", {});
  streams.input_interactive = interactive;
  streams.output_terminal = false;
  RunResult result;
  result.exit_status = run_program(streams);
  result.stdout_bytes = memory_file_contents(streams.output_fd);
  result.stderr_bytes = memory_file_contents(streams.error_fd);
  ::close(streams.input_fd);
  ::close(streams.output_fd);
  ::close(streams.error_fd);
  return result;
}

}  // namespace precipconv::testing
