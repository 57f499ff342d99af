#include "command_line/input_reading.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include <cerrno>
#include <exception>
#include <system_error>

#include "command_line/format_detection.h"
#include "command_line/safe_output.h"

namespace precipconv {

namespace {

// The first bytes of a file that can be read twice, read without moving its
// position; false when it cannot be read twice.
bool peek(int fd, std::string& bytes, std::string& reason) {
  const off_t position = ::lseek(fd, 0, SEEK_CUR);
  if (position < 0) return false;
  bytes.resize(format_sample_size);
  std::size_t size = 0;
  while (size < bytes.size()) {
    const ssize_t got = ::pread(fd, bytes.data() + size, bytes.size() - size, position + static_cast<off_t>(size));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      reason = "cannot read: " + error_text(errno);
      bytes.clear();
      return true;
    }
    if (got == 0) break;
    size += static_cast<std::size_t>(got);
  }
  bytes.resize(size);
  return true;
}

}  // namespace

template <typename Take>
auto NotedSource::noted(Take&& take) {
  try {
    return take();
  } catch (const std::system_error& failure) {
    failure_ = failure.what();
    throw;
  } catch (const std::exception& failure) {
    failure_ = failure.what();
    throw std::system_error(EIO, std::generic_category());
  }
}

std::size_t NotedSource::read(std::span<char> buffer) {
  return noted([&] { return source_.read(buffer); });
}

std::span<const char> NotedSource::lend_bytes() {
  return noted([&] { return lender_->lend_bytes(); });
}

std::size_t PrefixedSource::read(std::span<char> buffer) {
  if (at_ == prefix_.size()) return rest_.read(buffer);
  const std::size_t size = std::min(buffer.size(), prefix_.size() - at_);
  std::memcpy(buffer.data(), prefix_.data() + at_, size);
  at_ += size;
  return size;
}

bool InputReading::read_first_bytes(ByteSource& source, std::size_t enough, std::string& reason) {
  first_bytes_.assign(format_sample_size, '\0');
  std::size_t size = 0;
  whole_input_ = false;
  try {
    while (size < enough) {
      const std::size_t got = source.read(std::span<char>(first_bytes_.data() + size, first_bytes_.size() - size));
      if (got == 0) {
        whole_input_ = true;
        break;
      }
      size += got;
    }
  } catch (const std::exception& failure) {
    reason = std::string("cannot read: ") + failure.what();
    return false;
  }
  first_bytes_.resize(size);
  return true;
}

bool InputReading::start(bool format_given, std::string& reason) {
  // A stream whose format is given is read only as far as a compression's
  // magic bytes: its writer may send the rest much later.
  const std::size_t enough = format_given ? magic_bytes_length : format_sample_size;
  std::string first;
  if (!peek(fd_, first, reason)) {
    consumed_ = true;
    if (!read_first_bytes(file_, enough, reason)) return false;
    first = first_bytes_;
  } else if (!reason.empty()) {
    return false;
  }
  compression_ = compression_of(first);
  if (compression_ == Compression::none) {
    if (!consumed_) {
      first_bytes_ = std::move(first);
      whole_input_ = first_bytes_.size() < format_sample_size;  // a peek stops only at the end
    }
    return true;
  }
  ByteSource* compressed = &file_;
  if (consumed_) {
    // The compressed bytes already read from a stream come first.
    prefixed_.emplace(std::move(first_bytes_), file_);
    compressed = &*prefixed_;
  }
  decompressed_ = decompressing_source(compression_, *compressed, reason);
  if (decompressed_ == nullptr) return false;
  return read_first_bytes(*decompressed_, format_given ? 0 : format_sample_size, reason);
}

std::int16_t InputReading::detected_format(std::string& reason) const {
  const std::int16_t type = detect_format(first_bytes_, whole_input_);
  if (type != 0) return type;
  reason = unknown_format_reason(first_bytes_, whole_input_);
  if (compression_ != Compression::none) reason = "decompressed, " + reason;
  return 0;
}

ByteSource& InputReading::source_for_conversion() {
  if (compression_ == Compression::none && !consumed_) return noted_.emplace(file_read_ahead());
  ByteSource& rest = decompressed_ != nullptr ? *decompressed_ : static_cast<ByteSource&>(file_);
  return noted_.emplace(replayed_.emplace(std::move(first_bytes_), rest));
}

// A large regular file is read ahead while it is converted; without a
// thread to be had it is read as it stands.
ByteSource& InputReading::file_read_ahead() {
  if (!worth_reading_ahead(fd_)) return file_;
  try {
    return ahead_.emplace(file_, fd_);
  } catch (const std::system_error&) {
    return file_;
  }
}

std::string InputReading::finish() {
  // The file's position is put back where the conversion stopped reading.
  ahead_.reset();
  if (!noted_) return {};
  // A compressed input is read to its end even where the conversion stopped
  // before it (at an end record): a cut or corrupt stream shows only there.
  if (compression_ != Compression::none && noted_->failure().empty()) {
    std::string rest(64 * 1024, '\0');
    try {
      while (noted_->read(rest) > 0) {
      }
    } catch (const std::exception&) {
      // noted_ keeps what went wrong.
    }
  }
  return noted_->failure();
}

}  // namespace precipconv
