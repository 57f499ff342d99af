#pragma once
// Writes a terminal's console output on a thread of its own while a
// conversion goes on. A terminal takes its bytes far more slowly than a file
// (its line discipline looks at every line control, one for each progress
// record), so the conversion hands each gathered block over and goes on with
// the next instead of waiting for the terminal. The blocks are written in the
// order they were handed over; a block is handed over once the one before is
// written.
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

#include "record_io/io_status.h"

namespace precipconv {

class TerminalWriter {
 public:
  // Starts the thread; std::system_error when it cannot be started.
  TerminalWriter(int fd, std::size_t block_capacity);
  // Writes out the block handed over last, then ends the thread.
  ~TerminalWriter();
  TerminalWriter(const TerminalWriter&) = delete;
  TerminalWriter& operator=(const TerminalWriter&) = delete;

  // Hands a copy of the bytes (at most the block capacity) over, once the
  // block before is written: 0, or the failure of that block.
  IoStatus hand_over(std::string_view bytes);
  // Waits until the block handed over last is written: 0, or its failure.
  IoStatus wait();

 private:
  void run();
  IoStatus wait_until_written(std::unique_lock<std::mutex>& lock);

  int fd_;
  std::unique_ptr<char[]> block_;
  std::size_t length_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool pending_ = false;  // a block is handed over and not yet written
  bool stopping_ = false;
  IoStatus failure_ = io_status::done;  // of the block written last, until reported
  std::thread thread_;                  // last: started once the rest is set
};

}  // namespace precipconv
