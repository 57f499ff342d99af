/*
 * Moves bytes through POSIX descriptors, repeating calls that a signal interrupted and throwing
 * std::system_error for other failures.
 */
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "precipconv/byte_io.h"

namespace precipconv {

// May return fewer bytes than the buffer holds; 0 means the end of the input.
std::size_t DescriptorSource::read(std::span<char> buffer) {
  for (;;) {
    const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) throw std::system_error(errno, std::generic_category());
  }
}

void DescriptorSink::write(std::span<const char> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw std::system_error(errno, std::generic_category());
    // A write that takes nothing leaves no room: the device is full.
    if (n == 0) throw std::system_error(ENOSPC, std::generic_category());
    // After a short write the rest goes again: 3000 of 8000 bytes taken leave 5000.
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
}

}  // namespace precipconv
