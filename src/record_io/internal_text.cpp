#include "record_io/internal_text.h"

#include <algorithm>

namespace precipconv {

void InternalTextSink::append(std::string_view chars) {
  if (chars.empty() || status_ != io_status::done) return;
  if (record_ended_ || chars.size() > text_.size() - length_) {
    status_ = io_status::internal_file_overflow;
    return;
  }
  std::copy(chars.begin(), chars.end(), text_.begin() + static_cast<std::ptrdiff_t>(length_));
  length_ += chars.size();
}

// When they do not all fit, the texts go one by one: those that fit are kept.
void InternalTextSink::append_texts(const char* texts, std::size_t length, std::size_t count) {
  const std::size_t total = length * count;
  if (status_ == io_status::done && !record_ended_ && total <= text_.size() - length_) {
    append(std::string_view(texts, total));
    return;
  }
  RecordSink::append_texts(texts, length, count);
}

void InternalTextSink::end_record() {
  if (record_ended_ && status_ == io_status::done) status_ = io_status::internal_file_overflow;
  record_ended_ = true;
}

void InternalTextSink::end_statement() {
  std::fill(text_.begin() + static_cast<std::ptrdiff_t>(length_), text_.end(), ' ');
}

IoStatus InternalTextSource::next_record(std::string_view& record) {
  if (taken_) return io_status::end_of_file;
  taken_ = true;
  record = std::string_view(text_.data(), text_.size());
  return io_status::done;
}

}  // namespace precipconv
