/*
 * Moves bytes between a unit's buffers and its descriptor or the caller's source and sink, turning
 * a thrown std::system_error into errno or a status.
 */
#include "record_io/file_ends.h"

#include <unistd.h>

#include <cerrno>
#include <span>
#include <system_error>

#include "record_io/os_status.h"

namespace precipconv {

ssize_t read_some(const FileEnds& ends, char* data, std::size_t size) {
  if (ends.fd >= 0 && ends.source == nullptr) {
    for (;;) {
      const ssize_t n = ::read(ends.fd, data, size);
      // A signal that interrupts the read is no failure; read_more would end the file on -1.
      if (n >= 0 || errno != EINTR) return n;
    }
  }
  if (ends.source == nullptr) return 0;
  try {
    return static_cast<ssize_t>(ends.source->read(std::span<char>(data, size)));
  } catch (const std::system_error& failure) {
    errno = failure.code().value();
    return -1;
  }
}

IoStatus write_every_byte(const FileEnds& ends, const char* data, std::size_t size) {
  if (ends.fd >= 0) return write_all(ends.fd, data, size);
  // Flushing an empty buffer succeeds even without a sink.
  if (size == 0) return io_status::done;
  if (ends.sink == nullptr) return io_status::file_read_only;
  try {
    ends.sink->write(std::span<const char>(data, size));
    return io_status::done;
  } catch (const std::system_error& failure) {
    // Such a code already is an IoStatus; others are mapped as errno values.
    if (failure.code().category() == io_status_category()) return static_cast<IoStatus>(failure.code().value());
    return status_of_write_failure(failure.code().value());
  }
}

}  // namespace precipconv
