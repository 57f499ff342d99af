/*
 * Writes a buffer to a path with plain POSIX calls, repeating short writes until no byte is left
 * and turning failures into exceptions that name the path.
 */
#include "netcdf_output/file_bytes.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace precipconv {

namespace {

[[noreturn]] void throw_errno(int error, const std::string& path, const char* what) {
  throw std::system_error(error, std::generic_category(), path + ": " + what);
}

}  // namespace

void write_file_bytes(const std::string& path, const void* bytes, std::size_t size) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw_errno(errno, path, "cannot create");
  const char* next = static_cast<const char*>(bytes);
  std::size_t left = size;
  while (left > 0) {
    const ssize_t written = write(fd, next, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A write of 0 bytes sets no errno, so ENOSPC is reported; errno is saved before close() can
      // change it.
      const int error = written < 0 ? errno : ENOSPC;
      close(fd);
      throw_errno(error, path, "cannot write");
    }
    next += written;
    left -= static_cast<std::size_t>(written);
  }
  // Some file systems report a failed write only at close.
  if (close(fd) != 0) throw_errno(errno, path, "cannot write");
}

}  // namespace precipconv
