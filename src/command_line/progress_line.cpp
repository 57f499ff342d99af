/*
 * Draws a status line through a MessageSink from a thread of its own, while the converting threads
 * only update atomic counters. At each interval the drawing thread builds a text from those
 * counters and the clock and hands it to the sink. The mutex and the condition variable serve to
 * stop it: the destructor joins the thread before it clears the line, so no redraw can follow.
 */
#include "command_line/progress_line.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "command_line/summary.h"

namespace precipconv {

namespace {

constexpr auto redraw_interval = std::chrono::milliseconds(100);

std::size_t terminal_width(int fd) {
  winsize size{};
  if (::ioctl(fd, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

}  // namespace

bool is_smart_terminal(int fd) {
  if (::isatty(fd) != 1) return false;
  const char* term = std::getenv("TERM");
  return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

std::string progress_text(std::size_t files_done, std::size_t files_total, double megabytes_per_second,
                          std::int32_t current_day, std::size_t width) {
  char text[128];
  std::snprintf(text, sizeof text, "%zu of %zu files, %.1f MB/s", files_done, files_total, megabytes_per_second);
  std::string line = text;
  if (current_day > 0) line += ", " + date_text_of(current_day);
  // The last column stays free: writing it makes some terminals wrap.
  if (width > 0 && line.size() >= width) line.resize(width - 1);
  return line;
}

// The thread starts in the initializer of drawer_, which is declared last, so every member it
// reads is already built.
ProgressLine::ProgressLine(MessageSink& sink, int terminal_fd, std::size_t files_total)
    : sink_(sink),
      terminal_fd_(terminal_fd),
      files_total_(files_total),
      start_(std::chrono::steady_clock::now()),
      drawer_([this] { redraw_until_stopped(); }) {}

ProgressLine::~ProgressLine() {
  {
    // Without the lock, the wake-up could fall between the drawer's test of stopping_ and its
    // wait.
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  drawer_.join();
  sink_.clear_status();
}

void ProgressLine::note_file_done(std::uint64_t input_bytes) {
  bytes_done_.fetch_add(input_bytes, std::memory_order_relaxed);
  files_done_.fetch_add(1, std::memory_order_relaxed);
}

std::string ProgressLine::current_text() const {
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
  // Bytes count once their file is done, averaged since the start: 50,000,000 bytes in 4 seconds
  // give 12.5.
  const double megabytes = static_cast<double>(bytes_done_.load(std::memory_order_relaxed)) / 1e6;
  const double speed = elapsed.count() > 0 ? megabytes / elapsed.count() : 0.0;
  return progress_text(files_done_.load(std::memory_order_relaxed), files_total_, speed,
                       current_day_.load(std::memory_order_relaxed), terminal_width(terminal_fd_));
}

void ProgressLine::redraw_until_stopped() {
  // The wait returns false on a timeout, so the first draw comes only after one full interval.
  std::unique_lock lock(mutex_);
  while (!wake_.wait_for(lock, redraw_interval, [this] { return stopping_; })) sink_.draw_status(current_text());
}

}  // namespace precipconv
