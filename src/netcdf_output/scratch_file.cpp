/*
 * Makes a uniquely named temporary file whose bytes can be copied to a sink, and a sink that
 * writes to a path. Both classes own one descriptor, with -1 for none, and their destructors close
 * it without a check.
 */
#include "netcdf_output/scratch_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

namespace precipconv {

namespace {

[[noreturn]] void throw_errno(int error, const std::string& path, const char* what) {
  throw std::system_error(error, std::generic_category(), path + ": " + what);
}

std::string temporary_folder() {
  const char* folder = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset.
  return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

// Large enough that a copy takes a few calls per megabyte of file.
constexpr std::size_t copy_block_bytes = 1 << 20;

}  // namespace

ScratchFile::ScratchFile() : name_(temporary_folder() + "/precipconv-XXXXXX.nc") {
  std::vector<char> pattern(name_.begin(), name_.end());
  pattern.push_back('\0');
  // mkostemps() replaces the X's in place, so it needs a writable, null-terminated copy; 3 is the
  // length of the ".nc" suffix it must leave alone.
  fd_ = mkostemps(pattern.data(), 3, O_CLOEXEC);
  if (fd_ < 0) throw_errno(errno, temporary_folder(), "cannot create a temporary file");
  name_.assign(pattern.data());
}

ScratchFile::~ScratchFile() {
  remove_name();
  if (fd_ >= 0) ::close(fd_);
}

ScratchFile::ScratchFile(ScratchFile&& other) noexcept
    : name_(std::move(other.name_)), fd_(std::exchange(other.fd_, -1)) {
  // A moved-from string may keep its text, and the old object's destructor would then unlink the
  // new owner's file.
  other.name_.clear();
}

void ScratchFile::remove_name() {
  if (!name_.empty()) unlink(name_.c_str());
  // Makes a second call do nothing, so a file that has since taken the same name is not removed.
  name_.clear();
}

void ScratchFile::copy_to(ByteSink& out) const {
  const auto block = std::make_unique_for_overwrite<char[]>(copy_block_bytes);
  off_t offset = 0;
  for (;;) {
    // Reading at an explicit offset leaves the descriptor's position alone, so each copy starts at
    // the first byte.
    const ssize_t got = pread(fd_, block.get(), copy_block_bytes, offset);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw_errno(errno, "temporary station file", "cannot read");
    if (got == 0) return;
    out.write(std::span<const char>(block.get(), static_cast<std::size_t>(got)));
    offset += got;
  }
}

PathSink::PathSink(std::string path) : path_(std::move(path)) {
  fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) throw_errno(errno, path_, "cannot create");
}

PathSink::~PathSink() {
  if (fd_ >= 0) ::close(fd_);
}

void PathSink::write(std::span<const char> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) throw_errno(written < 0 ? errno : ENOSPC, path_, "cannot write");
    // A write may take only part of the bytes; the loop goes on with the rest.
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
}

void PathSink::close() {
  // Given up first, so the destructor does not close the same number again after a failure, when
  // another file may already have it.
  const int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0) throw_errno(errno, path_, "cannot write");
}

}  // namespace precipconv
