#include "support/console_capture.h"

#include <sys/mman.h>
#include <unistd.h>

#include <stdexcept>

#include "record_io/console_unit.h"

namespace precipconv::testing {

namespace {

int memory_file(const char* name, std::string_view bytes) {
  const int fd = memfd_create(name, 0);
  if (fd < 0) throw std::runtime_error("memfd_create failed");
  if (!bytes.empty() && ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    throw std::runtime_error("write failed");
  ::lseek(fd, 0, SEEK_SET);
  return fd;
}

std::string contents(int fd) {
  std::string bytes;
  char block[4096];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(fd, block, sizeof block, at);
    if (n <= 0) break;
    bytes.append(block, static_cast<std::size_t>(n));
    at += n;
  }
  return bytes;
}

}  // namespace

ConsoleCapture::ConsoleCapture(std::string_view typed, bool interactive) {
  streams_.input_fd = memory_file("stdin", typed);
  streams_.output_fd = memory_file("stdout", {});
  streams_.error_fd = memory_file("stderr", {});
  streams_.input_interactive = interactive;
  reset_console(streams_);
}

ConsoleCapture::~ConsoleCapture() {
  reset_console(ConsoleStreams{});
  ::close(streams_.input_fd);
  ::close(streams_.output_fd);
  ::close(streams_.error_fd);
}

std::string ConsoleCapture::output() const {
  flush_console();
  return contents(streams_.output_fd);
}

std::string ConsoleCapture::errors() const { return contents(streams_.error_fd); }

}  // namespace precipconv::testing
