#pragma once
// Buffered record access to an open file: input records up to LF (CR or LF
// ends the readable part), output records followed by CR LF.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "record_io/file_ends.h"
#include "record_io/io_status.h"
#include "record_io/write_behind.h"

namespace precipconv {

// The records are read from a region of bytes: the buffer's own, filled by
// reads of the file, or, from a source that lends its bytes (byte_lender.h)
// in blocks no larger than a read block, each block where the source holds
// it. Only a record that runs on from one lent block into the next is copied
// into the buffer's own bytes, up to its LF.
class InputFileBuffer {
 public:
  // Capacity for the readable part of one record plus one block.
  void reset(std::size_t read_block, std::size_t max_record);
  // The next record's readable part (at most max_record characters); 0, -1 at
  // the end of the file, or 6500 when the system refuses the read.
  IoStatus next_record(const FileEnds& file, std::string_view& record);
  // The next record is the one read last again.
  void back_up();
  // What a fast lane may take: the bytes from the next record on, and the
  // longest readable part of a record.
  std::string_view buffered_lines() const {
    return std::string_view(base_ + next_start_, end_ - next_start_);
  }
  std::size_t longest_record() const { return max_record_; }
  // Steps over `length` bytes of `records` whole lines, the last of them
  // starting at `last_record`, as next_record would have.
  void take_lines(std::size_t last_record, std::size_t length, std::size_t records) {
    record_start_ = next_start_ + last_record;
    next_start_ += length;
    met_end_ = false;
    record_number_ += records;
  }
  // The number of the record read last (from 1) and the bytes read so far.
  std::uint64_t record_number() const { return record_number_; }
  std::uint64_t bytes_read() const { return bytes_read_ + unread_lent_.size(); }
  // The readable part of the record read last (up to its CR or LF), or
  // empty when it is no longer in the buffer.
  std::string_view last_record() const;
  // Where in the file the record read last begins, while it is in the buffer.
  std::optional<std::uint64_t> last_record_offset() const {
    if (record_number_ == 0 || record_start_ >= end_) return std::nullopt;
    return bytes_read_ - (end_ - record_start_);
  }
  // Before the source that lent the bytes goes: what is left of them is
  // moved into the buffer's own bytes, where the next reads find it.
  void keep_lent_bytes();

 private:
  static bool lends(const FileEnds& file, std::size_t read_block);
  void forget_last_record() { record_start_ = capacity_; }
  // The next region, once the one before is read: false at the end of the
  // file or when the read fails.
  bool start_region(const FileEnds& file);
  bool lend_region(const FileEnds& file);
  // The bytes of a lent region from the next record on, moved into the own
  // ones to be read on: at most the readable part of a record.
  void move_to_own_bytes();
  bool read_more(const FileEnds& file, std::size_t at);
  // Up to `size` lent bytes for the own ones, up to the first LF: their
  // count, 0 at the end, or -1 with errno set.
  ssize_t copy_lent_bytes(const FileEnds& file, char* data, std::size_t size);
  IoStatus find_line_end(const FileEnds& file, std::size_t& line_end);

  std::unique_ptr<char[]> data_;
  char* own_ = nullptr;         // the first byte of data_ on a read_alignment boundary
  const char* base_ = nullptr;  // the region: own_, or the block lent last
  bool lent_region_ = false;
  std::span<const char> unread_lent_;  // the rest of the block lent last, after the region
  std::size_t read_block_ = 0;
  std::size_t max_record_ = 0;
  std::size_t capacity_ = 0;
  std::size_t end_ = 0;           // valid bytes are [0, end_)
  std::size_t record_start_ = 0;  // the record read last
  std::size_t next_start_ = 0;    // where the next record begins
  bool file_ended_ = false;
  bool read_failed_ = false;
  bool met_end_ = false;
  std::uint64_t record_number_ = 0;
  std::uint64_t bytes_read_ = 0;  // up to the region's end
};

class OutputFileBuffer {
 public:
  void reset(std::size_t write_block, bool cut_at_first_write);
  // Appends bytes; writes the buffer out when it is full (from the second
  // full block on, behind the conversion when the file allows it:
  // write_behind.h). The first write of a file that existed before cuts it
  // off at its beginning.
  IoStatus append(const FileEnds& file, std::string_view bytes);
  // Writes out what the buffer holds, once the blocks behind are written.
  IoStatus flush(const FileEnds& file);
  // Waits for the blocks behind, before the file is closed or forgotten.
  void stop_writing_behind();
  // Written to since the open.
  bool started() const { return writing_; }
  // What the first write does before it writes: a file that existed is cut
  // off at its beginning. 0, or the status of the failure.
  IoStatus start(const FileEnds& file) { return writing_ ? io_status::done : start_writing(file); }
  // Room for `size` bytes at the end of the buffer, or null when they do not
  // fit or the file's first write is still to come; commit() keeps the first
  // `length` of them and then `end` after them, as appending both would
  // (the room asked for holds both).
  char* room(std::size_t size) {
    return writing_ && capacity_ - length_ >= size ? data_.get() + length_ : nullptr;
  }
  void commit(std::size_t length, std::string_view end) {
    std::memcpy(data_.get() + length_ + length, end.data(), end.size());
    length_ += length + end.size();
  }

 private:
  IoStatus start_writing(const FileEnds& file);
  IoStatus write_full_block(const FileEnds& file);
  // Ends the writing behind: 0, or the failure of a block written there.
  IoStatus end_writing_behind();

  std::unique_ptr<WriteBehind> behind_;
  std::size_t full_blocks_written_ = 0;  // by the buffer itself, before any went behind
  bool behind_tried_ = false;
  std::unique_ptr<char[]> data_;
  std::size_t capacity_ = 0;
  std::size_t length_ = 0;
  bool cut_pending_ = false;
  bool writing_ = false;  // written to since the open
};

}  // namespace precipconv
