#pragma once
// The lines the command line writes: messages on standard error in the form
// "precipconv: FILE: line N: reason", and every other line through the same
// lock, so that lines of conversions on different threads never mix and a
// progress line on the terminal is cleared before anything else is written.
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace precipconv {

// "precipconv: FILE: line N: TEXT" (without "line N: " when the line is 0),
// with a line end.
std::string message_line(std::string_view file, std::int64_t line, std::string_view text);

class MessageSink {
 public:
  explicit MessageSink(int error_fd);

  void error(std::string_view file, std::int64_t line, std::string_view reason);
  void warning(std::string_view file, std::int64_t line, std::string_view text);
  // A reader's trace line, after the file's name.
  void trace(std::string_view file, std::string_view text);
  // A whole line (with its line end) to any descriptor. False when it could
  // not be written.
  bool write_line(int fd, std::string_view line);
  int error_fd() const { return error_fd_; }

  // The progress line: drawn in place on standard error until the next line
  // or `clear_status`.
  void draw_status(std::string_view text);
  void clear_status();
  // Clears the progress line and writes nothing more (on an interrupt, so
  // that the conversions still running report no failures of their own).
  void fall_silent();

 private:
  void clear_status_locked();

  std::mutex mutex_;
  int error_fd_;
  bool status_shown_ = false;
  bool silent_ = false;
};

// Writes every byte, going on after a signal: whether all were written.
bool wrote_every_byte(int fd, std::string_view bytes);

}  // namespace precipconv
