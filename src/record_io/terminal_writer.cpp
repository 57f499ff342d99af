/*
 * Passes one block at a time from the caller to the writing thread. pending_ tells whose block_
 * and length_ are: the caller fills them while it is false, the thread reads them while it is
 * true. Both sides wait on the same condition.
 */
#include "record_io/terminal_writer.h"

#include <cstring>

#include "record_io/os_status.h"

namespace precipconv {

TerminalWriter::TerminalWriter(int fd, std::size_t block_capacity)
    : fd_(fd), block_(std::make_unique_for_overwrite<char[]>(block_capacity)), thread_([this] { run(); }) {}

TerminalWriter::~TerminalWriter() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

IoStatus TerminalWriter::hand_over(std::string_view bytes) {
  std::unique_lock lock(mutex_);
  const IoStatus earlier = wait_until_written(lock);
  std::memcpy(block_.get(), bytes.data(), bytes.size());
  length_ = bytes.size();
  pending_ = true;
  lock.unlock();
  changed_.notify_all();
  return earlier;
}

IoStatus TerminalWriter::wait() {
  std::unique_lock lock(mutex_);
  return wait_until_written(lock);
}

// Clears the failure as it is returned, so none is reported twice.
IoStatus TerminalWriter::wait_until_written(std::unique_lock<std::mutex>& lock) {
  changed_.wait(lock, [this] { return !pending_; });
  const IoStatus failure = failure_;
  failure_ = io_status::done;
  return failure;
}

void TerminalWriter::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return pending_ || stopping_; });
    // Tested by pending_ and not by stopping_: a block handed over just before the destructor is
    // still written.
    if (!pending_) return;
    // The block is the thread's until pending_ is cleared: written unlocked.
    lock.unlock();
    const IoStatus status = write_all(fd_, block_.get(), length_);
    lock.lock();
    failure_ = status;
    pending_ = false;
    changed_.notify_all();
  }
}

}  // namespace precipconv
