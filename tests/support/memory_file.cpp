/*
 * Keeps a file's bytes in memory behind an ordinary descriptor. Filling and refilling share one
 * write loop, then rewind, since writing moves the position to the end. Reading back uses explicit
 * offsets, so the position stays put.
 */
#include "support/memory_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <stdexcept>

namespace precipconv::testing {

MemoryFile::MemoryFile(const char* name, std::string_view bytes) : fd_(memfd_create(name, MFD_CLOEXEC)) {
  if (fd_ < 0) throw std::runtime_error("memfd_create failed");
  // A throwing constructor never reaches the destructor, so the descriptor is closed here.
  if (!wrote_every_byte(fd_, bytes)) {
    ::close(fd_);
    throw std::runtime_error("write to a memory file failed");
  }
  ::lseek(fd_, 0, SEEK_SET);
}

MemoryFile::~MemoryFile() { ::close(fd_); }

std::string MemoryFile::contents() const { return read_all(fd_); }

void MemoryFile::replace(std::string_view bytes) {
  // Truncating does not move the position; without the seek, new bytes would follow a gap of
  // zeros.
  if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0 || !wrote_every_byte(fd_, bytes))
    throw std::runtime_error("a memory file cannot be refilled");
  ::lseek(fd_, 0, SEEK_SET);
}

bool wrote_every_byte(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n <= 0) return false;
    // A write may take only part of the bytes; the rest goes round again.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string read_all(int fd) {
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

}  // namespace precipconv::testing
