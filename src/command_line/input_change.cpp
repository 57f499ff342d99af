/*
 * Compares an open input with the state recorded at its opening, through a duplicate descriptor
 * that outlives the caller's own.
 */
#include "command_line/input_change.h"

#include <fcntl.h>
#include <unistd.h>

#include <utility>

#include "command_line/io_failure.h"

namespace precipconv {

namespace {

bool same_time(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

}  // namespace

InputSnapshot::InputSnapshot(int fd, std::string name) : name_(std::move(name)) {
  // For anything but a regular file fd_ stays -1, and the later checks then report nothing.
  if (::fstat(fd, &opened_) == 0 && S_ISREG(opened_.st_mode)) fd_ = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
}

InputSnapshot::~InputSnapshot() {
  if (fd_ >= 0) ::close(fd_);
}

std::string InputSnapshot::change(std::uint64_t bytes_read) const {
  if (fd_ < 0) return {};
  const auto size_text = [](off_t size) { return std::to_string(size) + " bytes"; };
  struct stat now {};
  if (::fstat(fd_, &now) != 0) return "changed while it was read";
  if (now.st_size != opened_.st_size)
    return "changed while it was read: " + size_text(opened_.st_size) + " when opened, " + size_text(now.st_size) +
           " at the end";
  // Catches a file that grew and was cut back to its old size, or was rewritten at the same
  // length.
  if (bytes_read > static_cast<std::uint64_t>(opened_.st_size) || !same_time(now.st_mtim, opened_.st_mtim))
    return "changed while it was read";
  struct stat named {};
  // A file renamed over this one leaves the open descriptor's file as it was, so only the name's
  // device and inode show it.
  if (!name_.empty() && (::stat(name_.c_str(), &named) != 0 || named.st_dev != opened_.st_dev ||
                         named.st_ino != opened_.st_ino))
    return "replaced under its name while it was read";
  return {};
}

int InputSnapshot::failed_read() const { return fd_ >= 0 ? read_failure(fd_) : 0; }

}  // namespace precipconv
