#pragma once
// A byte source read ahead of its reader on a thread of its own: while the
// conversion works on one block, the system's copy of the next ones into the
// program's memory runs beside it. The reader gets the bytes, the end and a
// failure exactly as reading the source itself gives them, in that order.
//
// For a large regular file only: a pipe or a terminal must give what it has
// when it has it, and the thread and its blocks cost more than a small file
// takes to read.
#include <sys/types.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "precipconv/byte_io.h"
#include "record_io/byte_lender.h"

namespace precipconv {

// Blocks of this size, this many of them ahead of the reader.
inline constexpr std::size_t read_ahead_block = 64 * 1024;
inline constexpr std::size_t read_ahead_blocks = 8;

// Whether a descriptor is a regular file large enough to be read ahead.
bool worth_reading_ahead(int fd);

class ReadAhead final : public ByteSource, public ByteLender {
 public:
  // Starts reading `source`. `fd` (or -1) is the descriptor that `source`
  // reads from its current position on: when the reading ahead stops, its
  // position is put back to right after the bytes handed out, where reading
  // the source itself would have left it.
  ReadAhead(ByteSource& source, int fd, std::size_t block_size = read_ahead_block,
            std::size_t blocks = read_ahead_blocks);
  ~ReadAhead() override;
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // The next bytes: their count, 0 at the end; the source's failure is
  // thrown once every byte read before it has been handed out.
  std::size_t read(std::span<char> buffer) override;
  // The rest of the next block, where the thread read it: the block is
  // handed back to the thread at the next call.
  std::size_t lent_block_size() override { return block_size_; }
  std::span<const char> lend_bytes() override;

 private:
  // The blocks start on a page: the kernel copies into an address off a
  // cache line at a fraction of the speed, and the reader's copy out of
  // one is slower too. Where an unaligned allocation falls depends on what
  // was allocated before it.
  static constexpr std::align_val_t block_alignment{4096};
  struct AlignedDelete {
    void operator()(char* data) const { ::operator delete[](data, block_alignment); }
  };
  struct Block {
    std::unique_ptr<char[], AlignedDelete> data;
    std::size_t length = 0;
    bool last = false;  // the source ended or failed after these bytes
    std::exception_ptr failure;
  };

  void fill_blocks();
  void fill(Block& block);
  // The block the reader is at, once the thread has filled it.
  Block& reader_block();
  // The reader is done with its block (not the last one, which stays).
  void hand_back_block();
  // Stops the thread; the descriptor's position is put back.
  void stop();

  ByteSource& source_;
  int fd_;
  off_t start_ = -1;  // the descriptor's position at the start, or -1
  std::uint64_t handed_out_ = 0;
  std::size_t block_size_;
  std::vector<Block> blocks_;
  std::mutex mutex_;
  std::condition_variable room_;   // a block is free for the thread
  std::condition_variable bytes_;  // a block is filled for the reader
  std::uint64_t filled_ = 0;  // blocks filled so far
  std::uint64_t taken_ = 0;   // blocks the reader is done with
  std::size_t offset_ = 0;    // the reader's place in block taken_
  bool lent_ = false;         // block taken_ is lent, to be handed back at the next call
  bool stopping_ = false;
  bool filler_waits_ = false;
  bool reader_waits_ = false;
  std::thread thread_;
};

}  // namespace precipconv
