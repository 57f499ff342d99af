#include "command_line/safe_output.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <random>
#include <string_view>
#include <system_error>
#include <utility>

namespace precipconv {

namespace {

constexpr int creation_attempts = 100;
constexpr std::string_view suffix_letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string random_suffix() {
  thread_local std::mt19937_64 random{std::random_device{}()};
  std::string suffix = ".tmp-";
  for (int i = 0; i < 6; ++i) suffix += suffix_letters[random() % suffix_letters.size()];
  return suffix;
}

// A rename that fails when the target exists. Where the file system has no
// such rename, a hard link does the same.
bool rename_without_replacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

}  // namespace

std::string error_text(int error_number) { return std::generic_category().message(error_number); }

// Follows links from the name on, a link to a file that does not exist yet
// included, so that the rename replaces the file and keeps the links.
std::string without_links(std::string name) {
  constexpr int most_links = 40;
  for (int i = 0; i < most_links; ++i) {
    struct stat status {};
    if (::lstat(name.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) break;
    std::string target(static_cast<std::size_t>(PATH_MAX), '\0');
    const ssize_t length = ::readlink(name.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) break;
    target.resize(static_cast<std::size_t>(length));
    const std::filesystem::path link_target(target);
    name = (link_target.is_absolute() ? link_target : std::filesystem::path(name).parent_path() / link_target).string();
  }
  return name;
}


void TemporaryFiles::add(TemporaryFile& file) {
  const std::lock_guard lock(mutex_);
  files_.insert(&file);
}

void TemporaryFiles::forget(TemporaryFile& file) {
  const std::lock_guard lock(mutex_);
  files_.erase(&file);
}

void TemporaryFiles::remove_all() {
  const std::lock_guard lock(mutex_);
  for (TemporaryFile* file : files_) {
    const std::lock_guard file_lock(file->mutex);
    if (!file->name.empty()) ::unlink(file->name.c_str());
    file->name.clear();
  }
}

SafeOutput::SafeOutput(TemporaryFiles& files, std::string target) : files_(files), target_(std::move(target)) {
  files_.add(temporary_);
}

SafeOutput::~SafeOutput() {
  discard();
  files_.forget(temporary_);
}

bool SafeOutput::open(std::string& error) {
  target_ = without_links(target_);
  struct stat status {};
  if (::stat(target_.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) {
      error = "is a folder, not a file";
      return false;
    }
    if (!S_ISREG(status.st_mode)) return open_direct(error);
    replaces_ = true;
  }
  if (!create_temporary()) {
    error = "cannot create a file beside it: " + error_text(errno);
    return false;
  }
  return true;
}

// The name is known to the list from before the file exists until after it
// is gone, under the file's lock.
bool SafeOutput::create_temporary() {
  const std::lock_guard lock(temporary_.mutex);
  for (int attempt = 0; attempt < creation_attempts; ++attempt) {
    std::string name = target_ + random_suffix();
    fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
      temporary_.name = std::move(name);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool SafeOutput::open_direct(std::string& error) {
  fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd_ < 0) {
    error = "cannot open: " + error_text(errno);
    return false;
  }
  direct_ = true;
  return true;
}

int SafeOutput::descriptor_for_writer() const { return ::fcntl(fd_, F_DUPFD_CLOEXEC, 0); }

bool SafeOutput::commit(bool no_clobber, std::string& error) {
  if (direct_) {
    const int closed = ::close(std::exchange(fd_, -1));
    if (closed != 0) error = "cannot write: " + error_text(errno);
    return closed == 0;
  }
  // An old output is replaced only by a new one that is on the disk, so that
  // a crash leaves the one or the other. A new output is not synced: a crash
  // then loses no older data, and the wait costs more than a small conversion.
  if ((replaces_ && ::fsync(fd_) != 0) || ::close(std::exchange(fd_, -1)) != 0) {
    error = "cannot write: " + error_text(errno);
    discard();
    return false;
  }
  const std::lock_guard lock(temporary_.mutex);
  const std::string& name = temporary_.name;
  const bool renamed =
      no_clobber ? rename_without_replacing(name, target_) : ::rename(name.c_str(), target_.c_str()) == 0;
  if (!renamed) {
    error = errno == EEXIST ? std::string("exists; not replaced (--no-clobber)") : "cannot replace: " + error_text(errno);
    ::unlink(name.c_str());
  }
  temporary_.name.clear();
  return renamed;
}

void SafeOutput::discard() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  const std::lock_guard lock(temporary_.mutex);
  if (!temporary_.name.empty()) ::unlink(temporary_.name.c_str());
  temporary_.name.clear();
}

}  // namespace precipconv
