#include "record_io/write_behind.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

#include <system_error>

#include "record_io/os_status.h"

namespace precipconv {

namespace {

// How long a thread sleeps before it looks again: the writer for a block
// (a block of 256 KB comes every half millisecond or so in a long
// conversion), the converting thread for room or for the end of the writes.
constexpr long writer_pause_ns = 200'000;
constexpr long waiter_pause_ns = 50'000;

void pause_for(long nanoseconds) {
  const timespec pause{0, nanoseconds};
  ::nanosleep(&pause, nullptr);
}

// The file size limit of the process, or -1 for none.
off_t file_size_limit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return -1;
  return static_cast<off_t>(limit.rlim_cur);
}

}  // namespace

std::unique_ptr<WriteBehind> WriteBehind::start(int fd, std::size_t block_size, std::uint64_t room_needed) {
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
  // An appending descriptor writes at the file's end, not at its position.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || (flags & O_APPEND) != 0) return nullptr;
  const off_t position = ::lseek(fd, 0, SEEK_CUR);
  if (position < 0) return nullptr;
  try {
    return std::make_unique<WriteBehind>(fd, position, block_size, room_needed);
  } catch (const std::system_error&) {
    return nullptr;  // no thread to be had: the caller writes itself
  }
}

WriteBehind::WriteBehind(int fd, off_t position, std::size_t block_size, std::uint64_t room_needed)
    : fd_(fd), end_(position), size_limit_(file_size_limit()), room_needed_(room_needed) {
  for (std::unique_ptr<char[]>& block : blocks_) block = std::make_unique_for_overwrite<char[]>(block_size);
  thread_ = std::thread([this] { write_blocks(); });
}

WriteBehind::~WriteBehind() { finish(); }

// Room on the file system well beyond the blocks in flight: only then can a
// block not fail for a full disk. (A disk that other programs fill fails a
// write at a moment that depends on them, with or without this thread.)
bool WriteBehind::file_system_has_room() const {
  struct statvfs room {};
  if (::fstatvfs(fd_, &room) != 0) return false;
  return static_cast<std::uint64_t>(room.f_bavail) * room.f_frsize >= room_needed_;
}

void WriteBehind::wait_for_room(std::uint64_t taken) {
  while (taken - written_.load(std::memory_order_acquire) >= ring_size && failure_.load() == io_status::done)
    pause_for(waiter_pause_ns);
}

bool WriteBehind::take(std::unique_ptr<char[]>& block, std::size_t length) {
  if (finished_ || failure_.load() != io_status::done) return false;
  const off_t end = end_ + static_cast<off_t>(length);
  if (size_limit_ >= 0 && end > size_limit_) return false;
  if (!file_system_has_room()) return false;
  const std::uint64_t taken = taken_.load(std::memory_order_relaxed);
  wait_for_room(taken);
  if (failure_.load() != io_status::done) return false;
  const std::size_t slot = taken % ring_size;
  block.swap(blocks_[slot]);
  lengths_[slot] = length;
  end_ = end;
  taken_.store(taken + 1, std::memory_order_release);
  return true;
}

void WriteBehind::write_blocks() {
  for (;;) {
    const std::uint64_t written = written_.load(std::memory_order_relaxed);
    if (written < taken_.load(std::memory_order_acquire)) {
      const std::size_t slot = written % ring_size;
      if (failure_.load() == io_status::done) {
        const IoStatus status = write_all(fd_, blocks_[slot].get(), lengths_[slot]);
        if (status != io_status::done) failure_.store(status);
      }
      written_.store(written + 1, std::memory_order_release);
      continue;
    }
    if (stopping_.load(std::memory_order_acquire)) return;
    pause_for(writer_pause_ns);
  }
}

IoStatus WriteBehind::finish() {
  if (!finished_) {
    finished_ = true;
    stopping_.store(true, std::memory_order_release);
    thread_.join();
  }
  return failure_.load();
}

}  // namespace precipconv
