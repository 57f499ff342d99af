/*
 * Formats message lines and writes them through MessageSink, whose mutex keeps a line, and the
 * clearing of the progress line before it, in one piece between threads. The text is built before
 * the lock is taken; write_line then does the locked part. status_shown_ and silent_ are read and
 * changed under that lock.
 */
#include "command_line/messages.h"

#include <unistd.h>

#include <cerrno>

#include "command_line/name_quoting.h"

namespace precipconv {

namespace {

constexpr std::string_view program_name = "precipconv";
// Carriage return, then erase to the end of the line.
constexpr std::string_view erase_line = "\r\x1b[K";

// A text for one line: line ends inside it become blanks, trailing ones go.
std::string one_line(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  std::string line(text);
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  return line;
}

}  // namespace

bool wrote_every_byte(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    // A write of 0 bytes counts as a failure too, otherwise the loop could spin without progress.
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::string message_line(std::string_view file, std::int64_t line, std::string_view text) {
  std::string message(program_name);
  message += ": ";
  message += quoted_name(file);
  message += ": ";
  if (line != 0) {
    message += "line ";
    message += std::to_string(line);
    message += ": ";
  }
  message += one_line(text);
  message += '\n';
  return message;
}

MessageSink::MessageSink(int error_fd) : error_fd_(error_fd) {}

void MessageSink::error(std::string_view file, std::int64_t line, std::string_view reason) {
  write_line(error_fd_, message_line(file, line, reason));
}

void MessageSink::warning(std::string_view file, std::int64_t line, std::string_view text) {
  write_line(error_fd_, message_line(file, line, "warning: " + one_line(text)));
}

void MessageSink::trace(std::string_view file, std::string_view text) {
  std::string line = quoted_name(file);
  line += ": ";
  line += one_line(text);
  line += '\n';
  write_line(error_fd_, line);
}

bool MessageSink::write_line(int fd, std::string_view line) {
  const std::lock_guard lock(mutex_);
  // Silence counts as success, so that callers checking the result see no failed write.
  if (silent_) return true;
  // The progress line sits on error_fd_ even when this line goes to another descriptor, since both
  // may show on one terminal.
  clear_status_locked();
  return wrote_every_byte(fd, line);
}

void MessageSink::draw_status(std::string_view text) {
  const std::lock_guard lock(mutex_);
  if (silent_) return;
  std::string bytes(erase_line);
  // The text should hold no line end: erase_line clears just the row the cursor is on.
  bytes += text;
  wrote_every_byte(error_fd_, bytes);
  status_shown_ = true;
}

void MessageSink::clear_status() {
  const std::lock_guard lock(mutex_);
  clear_status_locked();
}

void MessageSink::fall_silent() {
  const std::lock_guard lock(mutex_);
  clear_status_locked();
  silent_ = true;
}

// The caller must hold mutex_; locking it again here would deadlock, as std::mutex is not
// recursive.
void MessageSink::clear_status_locked() {
  if (!status_shown_) return;
  wrote_every_byte(error_fd_, erase_line);
  status_shown_ = false;
}

}  // namespace precipconv
