#pragma once
// The progress line on a terminal's standard error: files done of all, MB/s
// and the date of the day counted last, redrawn on a timer (ten times a
// second at most) and cleared at the end.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "command_line/messages.h"

namespace precipconv {

// A terminal that can show a line in place: a tty with TERM set and not "dumb".
bool is_smart_terminal(int fd);

// The line's text, cut to `width` columns (no cut for 0).
std::string progress_text(std::size_t files_done, std::size_t files_total, double megabytes_per_second,
                          std::int32_t current_day, std::size_t width);

class ProgressLine {
 public:
  ProgressLine(MessageSink& sink, int terminal_fd, std::size_t files_total);
  ~ProgressLine();  // stops and clears the line
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Called on the conversions' threads; cheap.
  void note_day(std::int32_t day) { current_day_.store(day, std::memory_order_relaxed); }
  void note_file_done(std::uint64_t input_bytes);

 private:
  void redraw_until_stopped();
  std::string current_text() const;

  MessageSink& sink_;
  int terminal_fd_;
  std::size_t files_total_;
  std::chrono::steady_clock::time_point start_;
  std::atomic<std::int32_t> current_day_{0};
  std::atomic<std::size_t> files_done_{0};
  std::atomic<std::uint64_t> bytes_done_{0};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread drawer_;
};

}  // namespace precipconv
