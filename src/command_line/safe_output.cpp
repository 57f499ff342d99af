#include "command_line/safe_output.h"

#include <fcntl.h>
#include <sys/file.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <random>
#include <string_view>
#include <system_error>
#include <utility>

#include "command_line/io_failure.h"
#include "command_line/output_links.h"

namespace precipconv {

namespace {

constexpr int creation_attempts = 100;
constexpr std::string_view suffix_letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::string_view suffix_start = ".tmp-";
constexpr std::size_t suffix_length = suffix_start.size() + 6;

std::string temporary_name(const std::string& base_name) {
  thread_local std::mt19937_64 random{std::random_device{}()};
  std::string name = temporary_name_prefix(base_name);
  for (int i = 0; i < 6; ++i) name += suffix_letters[random() % suffix_letters.size()];
  return name;
}

// A rename that fails when the target exists. Where the file system has no
// such rename, a hard link does the same.
bool rename_without_replacing(int folder, const std::string& from, const std::string& to) {
  if (::renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (::linkat(folder, from.c_str(), folder, to.c_str(), 0) != 0) return false;
  ::unlinkat(folder, from.c_str(), 0);
  return true;
}

// An unnamed file is linked into place through its name under /proc.
bool process_links_available() {
  static const bool available = ::access("/proc/self/fd", X_OK) == 0;
  return available;
}

std::string link_name_of(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

int descriptor_standing_for(int fd, const StandardDescriptors& standard) {
  switch (fd) {
    case 0: return standard.input;
    case 1: return standard.output;
    case 2: return standard.error;
    default: return fd;
  }
}

}  // namespace

std::string temporary_name_prefix(const std::string& base_name) {
  return base_name.substr(0, NAME_MAX - suffix_length) + std::string(suffix_start);
}

bool is_temporary_name(std::string_view name, std::string_view prefix) {
  if (name.size() != prefix.size() + suffix_length - suffix_start.size() || !name.starts_with(prefix)) return false;
  name.remove_prefix(prefix.size());
  return name.find_first_not_of(suffix_letters) == std::string_view::npos;
}

std::string error_text(int error_number) { return std::generic_category().message(error_number); }

void TemporaryFiles::add(TemporaryFile& file) {
  const std::lock_guard lock(mutex_);
  files_.insert(&file);
}

void TemporaryFiles::forget(TemporaryFile& file) {
  const std::lock_guard lock(mutex_);
  files_.erase(&file);
}

// Closed first: a file that is being made now is made under its lock, which
// the loop waits for, and one made later sees the list closed.
void TemporaryFiles::close_and_remove_all() {
  closed_.store(true);
  const std::lock_guard lock(mutex_);
  for (TemporaryFile* file : files_) {
    const std::lock_guard file_lock(file->mutex);
    if (!file->name.empty()) ::unlinkat(file->folder_fd, file->name.c_str(), 0);
    file->name.clear();
  }
}

SafeOutput::SafeOutput(TemporaryFiles& files, std::string target, StandardDescriptors standard)
    : files_(files), target_(std::move(target)), standard_(standard) {
  files_.add(temporary_);
}

SafeOutput::~SafeOutput() {
  discard();
  drop_replaced();
  close_folder();
  files_.forget(temporary_);
}

bool SafeOutput::open(std::string& error) {
  if (const std::optional<int> fd = descriptor_of_name(target_))
    return open_descriptor(descriptor_standing_for(*fd, standard_), error);
  ResolvedOutput resolved = resolve_output_links(target_);
  if (resolved.path == OutputPath::refused) {
    error = "is a link of another user in a folder that everyone may write to (sticky); not followed";
    return false;
  }
  if (resolved.path == OutputPath::refused_folder) {
    error = "its folder " + resolved.name +
            " is a link of another user in a folder that everyone may write to (sticky); not followed";
    return false;
  }
  if (resolved.path == OutputPath::descriptor) return open_direct(target_, error);
  target_ = std::move(resolved.name);
  struct stat status {};
  if (::stat(target_.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) {
      error = "is a folder, not a file";
      return false;
    }
    if (!S_ISREG(status.st_mode)) return open_direct(target_, error);
    // As the dialogue, which opens the file it writes: what the user may not
    // write is not replaced, though the folder would allow it.
    if (::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) {
      error = "cannot replace: " + error_text(errno);
      return false;
    }
    replaces_ = true;
    replaced_ = status;
  }
  return open_folder(error) && create_file(error);
}

bool SafeOutput::open_folder(std::string& error) {
  const std::filesystem::path path(target_);
  base_name_ = path.filename().string();
  const std::string folder = path.parent_path().string();
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot create a file beside it: " + error_text(errno);
    return false;
  }
  const std::lock_guard lock(temporary_.mutex);
  temporary_.folder_fd = fd;
  return true;
}

bool SafeOutput::create_file(std::string& error) {
  {
    const std::lock_guard lock(temporary_.mutex);
    if (files_.closed()) {
      error = "interrupted";
      return false;
    }
    if (!create_unnamed() && !create_named()) {
      error = "cannot create a file beside it: " + error_text(errno);
      return false;
    }
  }
  if (replaces_) take_over_attributes();
  return true;
}

bool SafeOutput::create_unnamed() {
  if (!files_.unnamed_files() || !process_links_available()) return false;
  // A replacing file is private until it has the old file's mode.
  fd_ = ::openat(temporary_.folder_fd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, replaces_ ? 0600 : 0666);
  unnamed_ = fd_ >= 0;
  // Locked before it ever has a name.
  if (unnamed_) {
    lock_fd_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (lock_fd_ >= 0) ::flock(lock_fd_, LOCK_EX | LOCK_NB);
  }
  return unnamed_;
}

bool SafeOutput::create_named() {
  for (int attempt = 0; attempt < creation_attempts; ++attempt) {
    std::string name = temporary_name(base_name_);
    fd_ = ::openat(temporary_.folder_fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                   replaces_ ? 0600 : 0666);
    if (fd_ >= 0 && lock_named(name)) {
      temporary_.name = std::move(name);
      return true;
    }
    if (fd_ >= 0) {
      ::close(std::exchange(fd_, -1));
      continue;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

// Locks the new file for as long as it has a name, on a descriptor of its own
// (a duplicate: the lock stays when the writer's descriptors are closed). A
// later run that clears a killed run's files might have taken the file in the
// moment before the lock: then the name is no longer this file's.
bool SafeOutput::lock_named(const std::string& name) {
  lock_fd_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
  struct stat opened {};
  struct stat named {};
  if (lock_fd_ >= 0 && ::flock(lock_fd_, LOCK_EX | LOCK_NB) == 0 && ::fstat(lock_fd_, &opened) == 0 &&
      ::fstatat(temporary_.folder_fd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
      opened.st_dev == named.st_dev && opened.st_ino == named.st_ino)
    return true;
  if (lock_fd_ >= 0) ::close(std::exchange(lock_fd_, -1));
  return false;
}

// The old file's owner and group where the user may give them (the owner
// only as root, the group when the user belongs to it), then its mode; a
// set-user or set-group bit only with the owner or group it belongs to.
void SafeOutput::take_over_attributes() {
  mode_t mode = replaced_.st_mode & 07777;
  if (::fchown(fd_, replaced_.st_uid, replaced_.st_gid) != 0) {
    mode &= ~static_cast<mode_t>(S_ISUID);
    if (::fchown(fd_, static_cast<uid_t>(-1), replaced_.st_gid) != 0) mode &= ~static_cast<mode_t>(S_ISGID);
  }
  ::fchmod(fd_, mode);
}

bool SafeOutput::open_descriptor(int fd, std::string& error) {
  fd_ = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (fd_ < 0) {
    error = "cannot write: " + error_text(errno);
    return false;
  }
  direct_ = true;
  return true;
}

bool SafeOutput::open_direct(const std::string& name, std::string& error) {
  fd_ = ::open(name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0) {
    error = "cannot open: " + error_text(errno);
    return false;
  }
  // A regular file behind a link of /proc cannot be replaced; it is written
  // from its start as a redirection would.
  struct stat status {};
  if (::fstat(fd_, &status) == 0 && S_ISREG(status.st_mode)) ::ftruncate(fd_, 0);
  direct_ = true;
  return true;
}

int SafeOutput::failed_write() const { return fd_ >= 0 ? write_failure(fd_, !direct_) : 0; }

int SafeOutput::descriptor_for_writer() const { return ::fcntl(fd_, F_DUPFD_CLOEXEC, 0); }

bool SafeOutput::commit(bool no_clobber, std::string& error) {
  return prepare_commit(no_clobber, error) && finish_commit(no_clobber, error);
}

bool SafeOutput::prepare_commit(bool no_clobber, std::string& error) {
  if (direct_) return true;
  // An old output is replaced only by a new one that is on the disk, so that
  // a crash leaves the one or the other. A new output is not synced: a crash
  // then loses no older data, and the wait costs more than a small conversion.
  if ((replaces_ && ::fsync(fd_) != 0) || (!unnamed_ && ::close(std::exchange(fd_, -1)) != 0)) {
    error = "cannot write: " + error_text(errno);
    discard();
    return false;
  }
  // An unnamed file that replaces one takes its temporary name now; one that
  // makes a new output is linked straight to it in the second step.
  if (!unnamed_ || !replaces_ || no_clobber) return true;
  const std::lock_guard lock(temporary_.mutex);
  if (files_.closed()) {
    error = "interrupted";
  } else if (link_new_file(no_clobber, error)) {
    return true;
  }
  drop_new_file();
  return false;
}

bool SafeOutput::finish_commit(bool no_clobber, std::string& error) {
  if (direct_) {
    const int closed = ::close(std::exchange(fd_, -1));
    if (closed != 0) error = "cannot write: " + error_text(errno);
    return closed == 0;
  }
  const std::lock_guard lock(temporary_.mutex);
  if (files_.closed()) {
    error = "interrupted";
  } else if (!unnamed_ || link_new_file(no_clobber, error)) {
    in_place_ = rename_into_place(no_clobber, error);
    return in_place_;
  }
  drop_new_file();
  return false;
}

// The new file, named or not, removed; called under the file's lock.
void SafeOutput::drop_new_file() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  if (!temporary_.name.empty()) ::unlinkat(temporary_.folder_fd, temporary_.name.c_str(), 0);
  temporary_.name.clear();
  if (lock_fd_ >= 0) ::close(std::exchange(lock_fd_, -1));
}

bool SafeOutput::keep_replaced(std::string& error) {
  if (direct_ || !replaces_) return true;
  const int folder = temporary_.folder_fd;
  for (int attempt = 0; attempt < creation_attempts; ++attempt) {
    std::string name = temporary_name(base_name_);
    if (::linkat(folder, base_name_.c_str(), folder, name.c_str(), 0) == 0) {
      kept_name_ = std::move(name);
      return true;
    }
    // A replaced file that is gone already needs no keeping.
    if (errno == ENOENT) return true;
    if (errno != EEXIST) break;
  }
  error = "cannot keep the file it replaces: " + error_text(errno);
  return false;
}

void SafeOutput::undo_commit() {
  if (!in_place_) return;
  const int folder = temporary_.folder_fd;
  if (!kept_name_.empty()) {
    ::renameat(folder, kept_name_.c_str(), folder, base_name_.c_str());
    kept_name_.clear();
  } else if (!replaces_) {
    ::unlinkat(folder, base_name_.c_str(), 0);
  }
  in_place_ = false;
}

void SafeOutput::drop_replaced() {
  if (!kept_name_.empty()) ::unlinkat(temporary_.folder_fd, kept_name_.c_str(), 0);
  kept_name_.clear();
}

// The unnamed file linked straight to the target when there is none, done;
// otherwise (true) to a temporary name for the rename over the target. Called
// under the file's lock.
bool SafeOutput::link_new_file(bool no_clobber, std::string& error) {
  const std::string link_name = link_name_of(fd_);
  const int folder = temporary_.folder_fd;
  if (!replaces_ || no_clobber) {
    if (::linkat(AT_FDCWD, link_name.c_str(), folder, base_name_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      unnamed_ = false;
      if (::close(std::exchange(fd_, -1)) == 0) return true;
      error = "cannot write: " + error_text(errno);
      ::unlinkat(folder, base_name_.c_str(), 0);
      return false;
    }
    if (errno != EEXIST || no_clobber) {
      error = errno == EEXIST ? std::string("exists; not replaced (--no-clobber)") : "cannot create: " + error_text(errno);
      return false;
    }
  }
  for (int attempt = 0; attempt < creation_attempts; ++attempt) {
    std::string name = temporary_name(base_name_);
    if (::linkat(AT_FDCWD, link_name.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      temporary_.name = std::move(name);
      unnamed_ = false;
      if (::close(std::exchange(fd_, -1)) == 0) return true;
      error = "cannot write: " + error_text(errno);
      return false;
    }
    if (errno != EEXIST) break;
  }
  error = "cannot create a file beside it: " + error_text(errno);
  return false;
}

// The named file renamed over the target; nothing to do when the unnamed one
// went straight into place. Called under the file's lock.
bool SafeOutput::rename_into_place(bool no_clobber, std::string& error) {
  if (temporary_.name.empty()) {
    if (lock_fd_ >= 0) ::close(std::exchange(lock_fd_, -1));
    return true;
  }
  const int folder = temporary_.folder_fd;
  const std::string& name = temporary_.name;
  const bool renamed = no_clobber ? rename_without_replacing(folder, name, base_name_)
                                  : ::renameat(folder, name.c_str(), folder, base_name_.c_str()) == 0;
  if (!renamed) {
    error = errno == EEXIST ? std::string("exists; not replaced (--no-clobber)") : "cannot replace: " + error_text(errno);
    ::unlinkat(folder, name.c_str(), 0);
  }
  temporary_.name.clear();
  if (lock_fd_ >= 0) ::close(std::exchange(lock_fd_, -1));
  return renamed;
}

void SafeOutput::discard() {
  // An unnamed file goes with its last descriptor.
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  const std::lock_guard lock(temporary_.mutex);
  if (!temporary_.name.empty()) ::unlinkat(temporary_.folder_fd, temporary_.name.c_str(), 0);
  temporary_.name.clear();
  if (lock_fd_ >= 0) ::close(std::exchange(lock_fd_, -1));
}

void SafeOutput::close_folder() {
  const std::lock_guard lock(temporary_.mutex);
  if (temporary_.folder_fd >= 0) ::close(std::exchange(temporary_.folder_fd, -1));
}

}  // namespace precipconv
