/*
 * Maps errno values to the program's I/O statuses, and writes a whole buffer to a descriptor,
 * giving a failure back as such a status.
 */
#include "record_io/os_status.h"

#include <unistd.h>

#include <cerrno>

namespace precipconv {

IoStatus status_of_open_failure(int error_number) {
  switch (error_number) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return io_status::file_not_found;
    case EMFILE:
    case ENFILE: return io_status::too_many_open_files;
    default: return io_status::access_not_allowed;
  }
}

IoStatus status_of_write_failure(int error_number) {
  switch (error_number) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return io_status::no_space_left;
    default: return io_status::file_read_only;
  }
}

IoStatus write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      // A signal came before any byte was written, so the same bytes are tried again.
      if (errno == EINTR) continue;
      return status_of_write_failure(errno);
    }
    // No progress and no error could repeat forever, so it counts as a full device.
    if (written == 0) return io_status::no_space_left;
    // A short write is normal: if 60 of 100 bytes go out, the next pass writes the other 40.
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return io_status::done;
}

}  // namespace precipconv
