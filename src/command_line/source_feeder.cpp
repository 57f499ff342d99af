/*
 * Copies a byte source through a socket pair, so that code that needs a descriptor can read it. A
 * thread started by the constructor sends the first bytes, then the source, until it ends or
 * throws or the reader closes its end. Closing the writing end last gives the reader its end of
 * input. error_ is written by the thread and read only after the join, so it needs no lock.
 */
#include "command_line/source_feeder.h"

#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <exception>
#include <system_error>
#include <utility>

namespace precipconv {

std::size_t DescriptorSource::read(std::span<char> buffer) {
  for (;;) {
    const ssize_t got = ::read(fd_, buffer.data(), buffer.size());
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) throw std::system_error(errno, std::generic_category());
  }
}

SourceFeeder::SourceFeeder(std::string first_bytes, ByteSource& source)
    : first_bytes_(std::move(first_bytes)), source_(source) {
  int ends[2];
  // Both ends stay -1 and no thread starts, so finish returns an empty text at once.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
  reading_end_ = ends[0];
  writing_end_ = ends[1];
  ::shutdown(reading_end_, SHUT_WR);
  copier_ = std::thread([this] { copy(); });
}

// The close must come before the join: a copy blocked in send with nobody reading would keep
// finish waiting forever.
SourceFeeder::~SourceFeeder() {
  if (reading_end_ >= 0) ::close(reading_end_);  // never taken: the copy stops
  finish();
}

int SourceFeeder::take_reading_end() {
  if (reading_end_ < 0) errno = EMFILE;
  return std::exchange(reading_end_, -1);
}

std::string SourceFeeder::finish() {
  if (copier_.joinable()) copier_.join();
  return error_;
}

bool SourceFeeder::send_all(std::span<const char> bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = ::send(writing_end_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;  // the conversion closed its end
    bytes = bytes.subspan(static_cast<std::size_t>(sent));
  }
  return true;
}

void SourceFeeder::copy() {
  std::array<char, 64 * 1024> buffer{};
  try {
    if (send_all(first_bytes_)) {
      while (const std::size_t got = source_.read(buffer))
        if (!send_all(std::span<const char>(buffer.data(), got))) break;
    }
  } catch (const std::exception& failure) {
    error_ = failure.what();
  }
  ::close(writing_end_);
}

}  // namespace precipconv
