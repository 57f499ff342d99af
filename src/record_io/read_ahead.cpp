#include "record_io/read_ahead.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace precipconv {

bool worth_reading_ahead(int fd) {
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  const off_t position = ::lseek(fd, 0, SEEK_CUR);
  return position >= 0 && info.st_size - position > static_cast<off_t>(read_ahead_blocks * read_ahead_block);
}

ReadAhead::ReadAhead(ByteSource& source, int fd, std::size_t block_size, std::size_t blocks)
    : source_(source), fd_(fd), block_size_(std::max<std::size_t>(block_size, 1)),
      blocks_(std::max<std::size_t>(blocks, 1)) {
  if (fd_ >= 0) start_ = ::lseek(fd_, 0, SEEK_CUR);
  for (Block& block : blocks_)
    block.data.reset(static_cast<char*>(::operator new[](block_size_, block_alignment)));
  thread_ = std::thread([this] { fill_blocks(); });
}

ReadAhead::~ReadAhead() { stop(); }

void ReadAhead::stop() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  room_.notify_all();
  thread_.join();
  if (start_ >= 0) ::lseek(fd_, start_ + static_cast<off_t>(handed_out_), SEEK_SET);
}

// Reads the source into each block in turn, as soon as the reader is done
// with the block's bytes before, until the source ends or fails. Once every
// block is full it waits until half of them are free again, and each side
// wakes the other only when it waits: a handful of wake-ups for many blocks.
void ReadAhead::fill_blocks() {
  const std::size_t count = blocks_.size();
  for (std::uint64_t next = 0;; ++next) {
    Block* block = nullptr;
    {
      std::unique_lock lock(mutex_);
      if (next - taken_ == count) {
        filler_waits_ = true;
        room_.wait(lock, [&] { return stopping_ || next - taken_ <= count / 2; });
        filler_waits_ = false;
      }
      if (stopping_) return;
      block = &blocks_[next % count];
    }
    fill(*block);
    bool wake = false;
    {
      const std::lock_guard lock(mutex_);
      filled_ = next + 1;
      wake = reader_waits_;
    }
    if (wake) bytes_.notify_one();
    if (block->last) return;
  }
}

// A whole block, or what the source gives before it ends or fails.
void ReadAhead::fill(Block& block) {
  block.length = 0;
  block.last = false;
  block.failure = nullptr;
  try {
    while (block.length < block_size_) {
      const std::size_t got = source_.read(std::span<char>(block.data.get() + block.length, block_size_ - block.length));
      if (got == 0) {
        block.last = true;
        return;
      }
      block.length += got;
    }
  } catch (...) {
    block.failure = std::current_exception();
    block.last = true;
  }
}

ReadAhead::Block& ReadAhead::reader_block() {
  std::unique_lock lock(mutex_);
  if (filled_ == taken_) {
    reader_waits_ = true;
    bytes_.wait(lock, [&] { return filled_ > taken_; });
    reader_waits_ = false;
  }
  return blocks_[taken_ % blocks_.size()];
}

void ReadAhead::hand_back_block() {
  offset_ = 0;
  bool wake = false;
  {
    const std::lock_guard lock(mutex_);
    ++taken_;
    wake = filler_waits_ && filled_ - taken_ <= blocks_.size() / 2;
  }
  if (wake) room_.notify_one();
}

std::size_t ReadAhead::read(std::span<char> buffer) {
  if (std::exchange(lent_, false)) hand_back_block();
  // The thread leaves this block alone until it is handed back.
  Block& block = reader_block();
  const std::size_t size = std::min(buffer.size(), block.length - offset_);
  if (size == 0 && !buffer.empty()) {
    // Only the last block is ever read to its end and kept.
    if (block.failure) std::rethrow_exception(block.failure);
    return 0;
  }
  std::memcpy(buffer.data(), block.data.get() + offset_, size);
  offset_ += size;
  handed_out_ += size;
  if (offset_ == block.length && !block.last) hand_back_block();
  return size;
}

std::span<const char> ReadAhead::lend_bytes() {
  if (std::exchange(lent_, false)) hand_back_block();
  Block& block = reader_block();
  const std::size_t size = block.length - offset_;
  if (size == 0) {
    if (block.failure) std::rethrow_exception(block.failure);
    return {};
  }
  const std::span<const char> bytes(block.data.get() + offset_, size);
  offset_ += size;
  handed_out_ += size;
  lent_ = !block.last;
  return bytes;
}

}  // namespace precipconv
