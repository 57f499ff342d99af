#pragma once
// An internal text as a unit for one statement: the whole text is one record.
// The few lines of each operation stand here so that the statements, which
// know the type, inline them.
#include <algorithm>
#include <span>
#include <string_view>

#include "record_io/record_stream.h"

namespace precipconv {

// Records written fill the text from its first character; the rest is set to
// blanks when the statement ends. More characters than the text holds, or a
// second record, is "internal file overflow".
class InternalTextSink final : public RecordSink {
 public:
  explicit InternalTextSink(std::span<char> text) : text_(text) {}

  void append(std::string_view chars) override {
    if (chars.empty() || status_ != io_status::done) return;
    if (record_ended_ || chars.size() > text_.size() - length_) {
      status_ = io_status::internal_file_overflow;
      return;
    }
    std::copy(chars.begin(), chars.end(), text_.begin() + static_cast<std::ptrdiff_t>(length_));
    length_ += chars.size();
  }

  void append_texts(const char* texts, std::size_t length, std::size_t count) override;

  // The place of the next `width` characters, for a field edited in place, or
  // nullptr when an append of them would not simply store them.
  char* field_space(std::size_t width) {
    if (width == 0 || status_ != io_status::done || record_ended_ || width > text_.size() - length_) return nullptr;
    char* const space = text_.data() + length_;
    length_ += width;
    return space;
  }

  void end_record() override {
    if (record_ended_ && status_ == io_status::done) status_ = io_status::internal_file_overflow;
    record_ended_ = true;
  }

  IoStatus status() const override { return status_; }

  void end_statement() { std::fill(text_.begin() + static_cast<std::ptrdiff_t>(length_), text_.end(), ' '); }

 private:
  std::span<char> text_;
  std::size_t length_ = 0;
  bool record_ended_ = false;
  IoStatus status_ = io_status::done;
};

// The text is the one record; a read needing another meets the end of file.
class InternalTextSource final : public RecordSource {
 public:
  explicit InternalTextSource(std::span<const char> text) : text_(text) {}

  IoStatus next_record(std::string_view& record) override {
    if (taken_) return io_status::end_of_file;
    taken_ = true;
    record = std::string_view(text_.data(), text_.size());
    return io_status::done;
  }

 private:
  std::span<const char> text_;
  bool taken_ = false;
};

}  // namespace precipconv
