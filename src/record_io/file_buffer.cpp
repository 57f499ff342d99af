#include "record_io/file_buffer.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <utility>

#include "record_io/fast_lanes.h"
#include "record_io/os_status.h"

namespace precipconv {

namespace {

// Blocks are read to addresses on this boundary: the kernel copies into an
// address off it at a fraction of the speed (a sixth, on the bench machine).
constexpr std::size_t read_alignment = 64;

std::size_t aligned(std::size_t n) { return (n + read_alignment - 1) / read_alignment * read_alignment; }

}  // namespace

void InputFileBuffer::reset(std::size_t read_block, std::size_t max_record) {
  read_block_ = std::max<std::size_t>(read_block, 1);
  max_record_ = std::max<std::size_t>(max_record, 1);
  // Room for a record's beginning moved up to the next boundary.
  const std::size_t capacity = max_record_ + read_alignment + read_block_;
  // Not cleared: only the bytes read are ever looked at, and the pages of a
  // long record's room stay untouched (and out of memory) until one needs them.
  if (capacity != capacity_) {
    data_ = std::make_unique_for_overwrite<char[]>(capacity + read_alignment);
    const auto address = reinterpret_cast<std::uintptr_t>(data_.get());
    own_ = data_.get() + (aligned(address) - address);
  }
  capacity_ = capacity;
  base_ = own_;
  lent_region_ = false;
  unread_lent_ = {};
  end_ = 0;
  record_start_ = 0;
  next_start_ = 0;
  file_ended_ = false;
  read_failed_ = false;
  met_end_ = false;
  record_number_ = 0;
  bytes_read_ = 0;
}

// A lent block must fit the own bytes whole, for keep_lent_bytes().
bool InputFileBuffer::lends(const FileEnds& file, std::size_t read_block) {
  return file.lender != nullptr && file.lender->lent_block_size() - 1 < read_block;
}

bool InputFileBuffer::start_region(const FileEnds& file) {
  forget_last_record();
  next_start_ = 0;
  end_ = 0;
  if (lends(file, read_block_)) return lend_region(file);
  base_ = own_;
  lent_region_ = false;
  return read_more(file, 0);
}

bool InputFileBuffer::lend_region(const FileEnds& file) {
  std::span<const char> bytes = std::exchange(unread_lent_, {});
  if (bytes.empty() && !file_ended_) {
    try {
      bytes = file.lender->lend_bytes();
    } catch (const std::system_error&) {
      read_failed_ = true;
    }
  }
  if (bytes.empty()) {
    file_ended_ = true;
    return false;
  }
  base_ = bytes.data();
  lent_region_ = true;
  end_ = bytes.size();
  bytes_read_ += bytes.size();
  return true;
}

// As the own bytes would hold them after their reads: the record's
// beginning up to a boundary, or the readable part of a long record at the
// front (its tail, which has no LF, is read over).
void InputFileBuffer::move_to_own_bytes() {
  const std::size_t kept = end_ - next_start_;
  if (kept < max_record_) {
    const std::size_t block_start = aligned(kept);
    std::memcpy(own_ + block_start - kept, base_ + next_start_, kept);
    next_start_ = block_start - kept;
    end_ = block_start;
  } else {
    std::memcpy(own_, base_ + next_start_, max_record_);
    next_start_ = 0;
    end_ = max_record_;
  }
  base_ = own_;
  lent_region_ = false;
}

void InputFileBuffer::keep_lent_bytes() {
  if (lent_region_) {
    // From the record read last on, so that it can be read again: a lent
    // block fits the own bytes.
    const std::size_t from = std::min(record_start_, next_start_);
    std::memcpy(own_, base_ + from, end_ - from);
    record_start_ -= from;
    next_start_ -= from;
    end_ -= from;
    base_ = own_;
    lent_region_ = false;
  }
  if (unread_lent_.empty()) return;
  // The rest of the block follows them (the own bytes hold a record's
  // beginning and a block).
  const std::size_t rest = std::min(unread_lent_.size(), capacity_ - end_);
  std::memcpy(own_ + end_, unread_lent_.data(), rest);
  end_ += rest;
  bytes_read_ += rest;
  unread_lent_ = {};
}

ssize_t InputFileBuffer::copy_lent_bytes(const FileEnds& file, char* data, std::size_t size) {
  if (unread_lent_.empty()) {
    try {
      unread_lent_ = file.lender->lend_bytes();
    } catch (const std::system_error& failure) {
      errno = failure.code().value();
      return -1;
    }
    if (unread_lent_.empty()) return 0;
  }
  std::size_t count = std::min(size, unread_lent_.size());
  if (const void* lf = std::memchr(unread_lent_.data(), '\n', count))
    count = static_cast<std::size_t>(static_cast<const char*>(lf) - unread_lent_.data()) + 1;
  std::memcpy(data, unread_lent_.data(), count);
  unread_lent_ = unread_lent_.subspan(count);
  return static_cast<ssize_t>(count);
}

bool InputFileBuffer::read_more(const FileEnds& file, std::size_t at) {
  if (file_ended_) return false;
  const std::size_t room = std::min(read_block_, capacity_ - at);
  const ssize_t n = lends(file, read_block_) ? copy_lent_bytes(file, own_ + at, room) : read_some(file, own_ + at, room);
  if (n <= 0) {
    file_ended_ = true;
    read_failed_ = n < 0;
    return false;
  }
  end_ = at + static_cast<std::size_t>(n);
  bytes_read_ += static_cast<std::uint64_t>(n);
  return true;
}

// Finds the LF that ends the record beginning at next_start_, reading on as
// needed. The first max_record bytes of a longer record stay in place; the
// rest of it is read over until its LF. line_end is the LF's index, or end_
// when the file ends first.
IoStatus InputFileBuffer::find_line_end(const FileEnds& file, std::size_t& line_end) {
  std::size_t scanned = next_start_;
  for (;;) {
    if (const void* lf = std::memchr(base_ + scanned, '\n', end_ - scanned)) {
      line_end = static_cast<std::size_t>(static_cast<const char*>(lf) - base_);
      return io_status::done;
    }
    // Once the bytes move, the record read last is no longer where its
    // place says: it is gone, as after a new region.
    if (lent_region_) {
      forget_last_record();
      move_to_own_bytes();
    }
    scanned = end_;
    if (end_ - next_start_ < max_record_) {
      if (end_ % read_alignment != 0 || end_ + read_block_ > capacity_) {
        // Move the record's beginning to the front, to end on a boundary,
        // where the next block is read.
        forget_last_record();
        const std::size_t kept = end_ - next_start_;
        const std::size_t block_start = aligned(kept);
        std::memmove(own_ + block_start - kept, own_ + next_start_, kept);
        next_start_ = block_start - kept;
        end_ = block_start;
        scanned = block_start;
      }
      if (!read_more(file, end_)) break;
    } else {
      // Past the readable part of a long record: read its tail over itself.
      if (next_start_ > 0) {
        forget_last_record();
        std::memmove(own_, own_ + next_start_, max_record_);
        next_start_ = 0;
      }
      scanned = max_record_;
      if (!read_more(file, max_record_)) {
        end_ = max_record_;
        break;
      }
    }
  }
  if (read_failed_) return io_status::file_not_open_for_reading;
  line_end = end_;
  return io_status::done;
}

IoStatus InputFileBuffer::next_record(const FileEnds& file, std::string_view& record) {
  met_end_ = false;
  if (next_start_ == end_ && !read_failed_ && !start_region(file)) {
    met_end_ = !read_failed_;
    return read_failed_ ? io_status::file_not_open_for_reading : io_status::end_of_file;
  }
  std::size_t line_end = 0;
  const IoStatus status = find_line_end(file, line_end);
  if (status != io_status::done) {
    // The record read last is gone from the buffer: stepping back does nothing.
    met_end_ = true;
    return status;
  }
  const char* start = base_ + next_start_;
  std::size_t readable = std::min(line_end - next_start_, max_record_);
  if (const void* cr = std::memchr(start, '\r', readable))
    readable = static_cast<std::size_t>(static_cast<const char*>(cr) - start);
  record = std::string_view(start, readable);
  record_start_ = next_start_;
  next_start_ = line_end < end_ ? line_end + 1 : end_;
  ++record_number_;
  return io_status::done;
}

std::string_view InputFileBuffer::last_record() const {
  if (record_number_ == 0 || record_start_ >= end_) return {};
  const std::string_view rest(base_ + record_start_, std::min(end_ - record_start_, max_record_));
  return rest.substr(0, rest.find_first_of("\r\n"));
}

void InputFileBuffer::back_up() {
  if (met_end_) {
    met_end_ = false;
    return;
  }
  if (record_start_ >= end_) return;
  if (next_start_ != record_start_) --record_number_;
  next_start_ = record_start_;
}

void OutputFileBuffer::reset(std::size_t write_block, bool cut_at_first_write) {
  const std::size_t capacity = std::max<std::size_t>(write_block, 1);
  if (capacity != capacity_) data_ = std::make_unique_for_overwrite<char[]>(capacity);
  capacity_ = capacity;
  length_ = 0;
  cut_pending_ = cut_at_first_write;
  writing_ = false;
  behind_.reset();
  full_blocks_written_ = 0;
  behind_tried_ = false;
}

IoStatus OutputFileBuffer::start_writing(const FileEnds& file) {
  writing_ = true;
  if (!cut_pending_) return io_status::done;
  cut_pending_ = false;
  const off_t position = ::lseek(file.fd, 0, SEEK_CUR);
  if (position < 0 || ::ftruncate(file.fd, position) != 0) return io_status::file_read_only;
  return io_status::done;
}

IoStatus OutputFileBuffer::append(const FileEnds& file, std::string_view bytes) {
  if (!writing_) {
    const IoStatus status = start_writing(file);
    if (status != io_status::done) return status;
  }
  while (!bytes.empty()) {
    if (length_ == capacity_) {
      const IoStatus status = write_full_block(file);
      if (status != io_status::done) return status;
    }
    const std::size_t n = std::min(bytes.size(), capacity_ - length_);
    std::memcpy(data_.get() + length_, bytes.data(), n);
    length_ += n;
    bytes.remove_prefix(n);
  }
  return io_status::done;
}

// The first full block is written here, so that the first write's own work
// (the cut of an old file, a sink's start) and failure stay where they were;
// the blocks after it go behind while the writing behind takes them. The
// switch of the fast lanes turns the writing behind off too: off, every
// block is written here, the reference that the tests compare with.
IoStatus OutputFileBuffer::write_full_block(const FileEnds& file) {
  if (behind_ == nullptr && !behind_tried_ && full_blocks_written_ > 0 && fast_lanes_on()) {
    behind_tried_ = true;
    behind_ = WriteBehind::start(file.fd >= 0 ? file.fd : file.sink_fd, capacity_);
  }
  if (behind_ != nullptr) {
    if (behind_->take(data_, length_)) {
      length_ = 0;
      return io_status::done;
    }
    const IoStatus status = end_writing_behind();
    if (status != io_status::done) {
      length_ = 0;
      return status;
    }
  }
  ++full_blocks_written_;
  return flush(file);
}

IoStatus OutputFileBuffer::end_writing_behind() {
  if (behind_ == nullptr) return io_status::done;
  const IoStatus status = behind_->finish();
  behind_.reset();
  return status;
}

void OutputFileBuffer::stop_writing_behind() { behind_.reset(); }

IoStatus OutputFileBuffer::flush(const FileEnds& file) {
  const IoStatus behind = end_writing_behind();
  if (behind != io_status::done) {
    length_ = 0;
    return behind;
  }
  const IoStatus status = write_every_byte(file, data_.get(), length_);
  length_ = 0;
  return status;
}

}  // namespace precipconv
