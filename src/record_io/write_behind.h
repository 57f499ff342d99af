#pragma once
// An output's full blocks written on a thread of their own, in their order,
// while the conversion goes on: the system's work of each write (the page
// cache's pages found, filled and accounted) leaves the converting thread.
//
// Only a block that cannot fail for the output's own size is taken: the
// output is a regular file, the block stays within the file size limit, and
// the file system has room well beyond it, so that an output that fills the
// disk or reaches the limit fails the caller's own write, at the same place
// as without the thread. A write that fails all the same (a quota, an I/O
// error of the device, a disk that another program fills) is reported when
// the next block is handed over or at the output's close: up to a ring of
// blocks later than without the thread. (Space reserved ahead with fallocate
// would cover a quota too, but giving back what the output did not use, a
// cut of the file at its own size, made a 190 ms conversion 7 ms slower.)
//
// Like a fast lane, it changes no byte: the switch of the fast lanes turns
// it off (file_buffer.cpp), and every block is then written by the caller.
//
// The two threads hand blocks over through a ring of counters, and each looks
// again after a short sleep instead of waking the other: handing a block over
// is no system call, and the converting thread waits only when the ring is
// full. (With a condition variable's wake-ups, a third of the runs on the
// bench machine took 1.2 to 1.4 times as long.)
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>

#include <sys/types.h>

#include "record_io/io_status.h"

namespace precipconv {

class WriteBehind {
 public:
  // The free space that the file system must have for a block to go behind.
  static constexpr std::uint64_t default_room_needed = std::uint64_t{64} << 20;

  // For the regular file `fd`, from its current position on, in blocks of
  // `block_size`, while its file system has `room_needed` bytes free; null
  // when it is no such file or no thread can be had.
  static std::unique_ptr<WriteBehind> start(int fd, std::size_t block_size,
                                            std::uint64_t room_needed = default_room_needed);
  WriteBehind(int fd, off_t position, std::size_t block_size, std::uint64_t room_needed);
  ~WriteBehind();
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;

  // Takes the first `length` bytes of `block` to write, handing an empty
  // block of the same size back in its place. False, with nothing taken, when
  // the block might fail (beyond the size limit, the disk nearly full) or a
  // write has failed: the caller then calls finish() and writes itself.
  bool take(std::unique_ptr<char[]>& block, std::size_t length);
  // Waits until every block taken is written and ends the thread: 0, or the
  // status of the first failed write.
  IoStatus finish();

 private:
  static constexpr std::size_t ring_size = 8;

  void write_blocks();
  bool file_system_has_room() const;
  void wait_for_room(std::uint64_t taken);

  int fd_;
  off_t end_;         // where the blocks taken end
  off_t size_limit_;  // the file size limit, or -1 for none
  std::uint64_t room_needed_;
  std::array<std::unique_ptr<char[]>, ring_size> blocks_;
  std::array<std::size_t, ring_size> lengths_{};
  std::atomic<std::uint64_t> taken_{0};    // blocks taken so far
  std::atomic<std::uint64_t> written_{0};  // of them written
  std::atomic<IoStatus> failure_{io_status::done};
  std::atomic<bool> stopping_{false};
  bool finished_ = false;
  std::thread thread_;
};

}  // namespace precipconv
