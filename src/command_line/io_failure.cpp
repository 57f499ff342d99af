/*
 * Finds the errno behind a failed read or write by trying the operation again on the same
 * descriptor. The file type from fstat picks the test, and a type without one gives 0.
 */
#include "command_line/io_failure.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace precipconv {

int read_failure(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return 0;
  const off_t position = ::lseek(fd, 0, SEEK_CUR);
  if (position < 0) return 0;
  char byte = 0;
  for (;;) {
    // pread leaves the shared offset alone; at the end of the file it gives 0, which counts as
    // success.
    if (::pread(fd, &byte, 1, position) >= 0) return 0;
    if (errno != EINTR) return errno;
  }
}

int write_failure(int fd, bool own_file) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return 0;
  if (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)) {
    pollfd end{fd, POLLOUT, 0};
    return ::poll(&end, 1, 0) == 1 && (end.revents & POLLERR) != 0 ? EPIPE : 0;
  }
  if (S_ISCHR(status.st_mode)) return ::write(fd, "", 0) < 0 ? errno : 0;
  if (!S_ISREG(status.st_mode) || !own_file) return 0;
  const off_t position = ::lseek(fd, 0, SEEK_CUR);
  if (position < 0) return 0;
  // This really puts a zero byte into the file, hence the own_file condition.
  return ::pwrite(fd, "", 1, position) < 0 ? errno : 0;
}

}  // namespace precipconv
