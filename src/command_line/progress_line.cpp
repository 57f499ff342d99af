/*
 * Keeps a status line up to date from a thread of its own while conversions run. Converting
 * threads register their inputs, report finished files and store the day reached; the drawer wakes
 * on a timer, gathers these figures, turns them into text and hands it to the message sink. One
 * mutex guards the inputs and counts, another the stop flag. The drawer takes the first while
 * holding the second, so the reverse order could deadlock.
 */
#include "command_line/progress_line.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "command_line/summary.h"

namespace precipconv {

namespace {

// Also sets the span of the rate: ten samples this far apart cover about a second.
constexpr auto redraw_interval = std::chrono::milliseconds(100);

// Gives 0 when the size cannot be read, which `progress_text` takes as no cut.
std::size_t terminal_width(int fd) {
  winsize size{};
  if (::ioctl(fd, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

// "512 kB", "12.3 MB", "1.3 GB".
std::string size_text(double bytes) {
  char text[32];
  if (bytes >= 1e9) {
    std::snprintf(text, sizeof text, "%.1f GB", bytes / 1e9);
  } else if (bytes >= 1e6) {
    std::snprintf(text, sizeof text, "%.1f MB", bytes / 1e6);
  } else {
    std::snprintf(text, sizeof text, "%.0f kB", bytes / 1e3);
  }
  return text;
}

// "0:07", "12:34", "2:05:00".
std::string duration_text(double seconds) {
  // Rounded up, so 64.2 seconds left shows as 1:05, and 0:00 does not appear while time remains.
  const auto whole = static_cast<long long>(std::ceil(seconds));
  char text[32];
  if (whole >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
  }
  return text;
}

}  // namespace

bool is_smart_terminal(int fd) {
  if (::isatty(fd) != 1) return false;
  const char* term = std::getenv("TERM");
  return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

std::string progress_text(const ProgressFigures& figures, std::size_t width) {
  std::string line;
  // Without the inputs' sizes (a pipe among them) there is no share, no rate
  // and no time left: a pipe's read position cannot be seen.
  if (figures.bytes_total > 0) {
    const double share =
        std::min(100.0, 100.0 * static_cast<double>(figures.bytes_done) / static_cast<double>(figures.bytes_total));
    char text[64];
    // Floored first, since the format alone would round 99.7 up to 100% before the end.
    std::snprintf(text, sizeof text, "%.0f%% of ", std::floor(share));
    line = text + size_text(static_cast<double>(figures.bytes_total));
    std::snprintf(text, sizeof text, ", %.1f MB/s", figures.bytes_per_second / 1e6);
    line += text;
    if (figures.seconds_left) line += ", " + duration_text(*figures.seconds_left) + " left";
    line += ", ";
  }
  line += std::to_string(figures.files_done) + " of " + std::to_string(figures.files_total) + " files";
  if (figures.day_reached > 0) line += ", at " + date_text_of(figures.day_reached);
  // The last column stays free: writing it makes some terminals wrap.
  if (width > 0 && line.size() >= width) line.resize(width - 1);
  return line;
}

// `drawer_` is the last member declared, so its thread starts once the members it reads exist.
ProgressLine::ProgressLine(MessageSink& sink, int terminal_fd, std::size_t files_total, std::uint64_t bytes_total)
    : sink_(sink),
      terminal_fd_(terminal_fd),
      files_total_(files_total),
      bytes_total_(bytes_total),
      drawer_([this] { redraw_until_stopped(); }) {}

ProgressLine::~ProgressLine() {
  {
    // Set under the mutex, or the wake-up could fall between the drawer's check and its wait. The
    // join comes before the clearing, so no late redraw brings the line back.
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  drawer_.join();
  sink_.clear_status();
  for (const WatchedInput& input : inputs_) ::close(input.fd);
}

int ProgressLine::watch_input(int fd, std::uint64_t size) {
  const std::lock_guard lock(inputs_mutex_);
  const int watch = next_watch_++;
  // A failed duplicate is kept as -1 and counts no bytes.
  inputs_.push_back({watch, ::fcntl(fd, F_DUPFD_CLOEXEC, 0), size});
  return watch;
}

void ProgressLine::note_file_done(std::uint64_t bytes) {
  const std::lock_guard lock(inputs_mutex_);
  bytes_finished_ += bytes;
  ++files_done_;
}

void ProgressLine::unwatch_input(int watch) {
  const std::lock_guard lock(inputs_mutex_);
  const auto input = std::find_if(inputs_.begin(), inputs_.end(), [watch](const WatchedInput& w) { return w.watch == watch; });
  if (input == inputs_.end()) return;
  // Closed under the lock, so `bytes_read` cannot seek on a number already reused.
  if (input->fd >= 0) ::close(input->fd);
  inputs_.erase(input);
}

std::uint64_t ProgressLine::bytes_read() {
  const std::lock_guard lock(inputs_mutex_);
  std::uint64_t bytes = bytes_finished_;
  for (const WatchedInput& input : inputs_) {
    // Seeking by 0 reports the position without moving the reader; a pipe gives -1 and adds
    // nothing.
    const off_t position = input.fd >= 0 ? ::lseek(input.fd, 0, SEEK_CUR) : -1;
    if (position > 0) bytes += std::min(static_cast<std::uint64_t>(position), input.size);
  }
  return bytes;
}

std::string ProgressLine::current_text() {
  ProgressFigures figures;
  figures.bytes_done = bytes_read();
  figures.bytes_total = bytes_total_;
  {
    // A separate scope, because `bytes_read` locks the same non-recursive mutex.
    const std::lock_guard lock(inputs_mutex_);
    figures.files_done = files_done_;
  }
  figures.files_total = files_total_;
  figures.day_reached = day_reached_.load(std::memory_order_relaxed);
  // The rate over the last second: the oldest of the last ten redraws.
  const Sample now{std::chrono::steady_clock::now(), figures.bytes_done};
  // Read before the next line overwrites that slot: after 12 samples, slot 2 holds the oldest.
  const Sample oldest = samples_[samples_taken_ < samples_.size() ? 0 : samples_taken_ % samples_.size()];
  samples_[samples_taken_++ % samples_.size()] = now;
  const std::chrono::duration<double> span = now.time - oldest.time;
  // The first redraw has only an empty sample to compare with, so it shows no rate.
  if (samples_taken_ > 1 && span.count() > 0)
    figures.bytes_per_second = static_cast<double>(now.bytes - oldest.bytes) / span.count();
  if (figures.bytes_per_second > 0 && bytes_total_ > figures.bytes_done)
    figures.seconds_left = static_cast<double>(bytes_total_ - figures.bytes_done) / figures.bytes_per_second;
  return progress_text(figures, terminal_width(terminal_fd_));
}

void ProgressLine::redraw_until_stopped() {
  // The wait releases the mutex, letting the destructor set the flag. The first drawing comes
  // after one interval, so a shorter run shows no line.
  std::unique_lock lock(mutex_);
  while (!wake_.wait_for(lock, redraw_interval, [this] { return stopping_; })) sink_.draw_status(current_text());
}

}  // namespace precipconv
