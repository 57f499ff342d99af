#pragma once
// The progress line on a terminal's standard error: the share of the inputs'
// bytes read, the current rate, the time left, the files done and the date
// reached, redrawn on a timer (ten times a second at most) and cleared at the
// end. The bytes read are the read positions of the inputs being converted,
// looked at through a descriptor of each that shares its position.
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "command_line/messages.h"

namespace precipconv {

// A terminal that can show a line in place: a tty with TERM set and not "dumb".
bool is_smart_terminal(int fd);

struct ProgressFigures {
  std::uint64_t bytes_done = 0;
  std::uint64_t bytes_total = 0;  // 0: not known (an input that is a pipe)
  std::size_t files_done = 0;
  std::size_t files_total = 0;
  double bytes_per_second = 0;
  std::optional<double> seconds_left;
  std::int32_t day_reached = 0;  // 0: none yet
};

// "42% of 1.3 GB, 12.3 MB/s, 1:05 left, 3 of 200 files, at 19910901" (from
// "3 of 200 files" on when the total is not known), cut to `width` columns (no
// cut for 0).
std::string progress_text(const ProgressFigures& figures, std::size_t width);

class ProgressLine {
 public:
  // `bytes_total`: the sizes of all inputs, 0 when one of them has none.
  ProgressLine(MessageSink& sink, int terminal_fd, std::size_t files_total, std::uint64_t bytes_total);
  ~ProgressLine();  // stops and clears the line
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Called on the conversions' threads; cheap.
  void note_day(std::int32_t day) { day_reached_.store(day, std::memory_order_relaxed); }
  // An input being read, whose position is looked at until `unwatch_input`
  // with the same number; `size` is its size in bytes (0 when none).
  int watch_input(int fd, std::uint64_t size);
  void unwatch_input(int watch);
  // A file is done with (converted, skipped or failed): `bytes` of the
  // inputs count as read.
  void note_file_done(std::uint64_t bytes);

 private:
  struct WatchedInput {
    int watch;
    int fd;  // shares its position with the conversion's descriptor
    std::uint64_t size;
  };
  struct Sample {
    std::chrono::steady_clock::time_point time;
    std::uint64_t bytes;
  };

  void redraw_until_stopped();
  std::uint64_t bytes_read();
  std::string current_text();

  MessageSink& sink_;
  int terminal_fd_;
  std::size_t files_total_;
  std::uint64_t bytes_total_;
  std::atomic<std::int32_t> day_reached_{0};
  std::mutex inputs_mutex_;  // guards the members below it up to the drawer's
  std::vector<WatchedInput> inputs_;
  std::uint64_t bytes_finished_ = 0;
  std::size_t files_done_ = 0;
  int next_watch_ = 0;
  // The drawer's own: the bytes read at the last redraws, for the rate.
  std::array<Sample, 10> samples_{};
  std::size_t samples_taken_ = 0;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread drawer_;
};

}  // namespace precipconv
