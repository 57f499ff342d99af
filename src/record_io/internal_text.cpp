#include "record_io/internal_text.h"

namespace precipconv {

// When they do not all fit, the texts go one by one: those that fit are kept.
void InternalTextSink::append_texts(const char* texts, std::size_t length, std::size_t count) {
  const std::size_t total = length * count;
  if (status_ == io_status::done && !record_ended_ && total <= text_.size() - length_) {
    append(std::string_view(texts, total));
    return;
  }
  RecordSink::append_texts(texts, length, count);
}

}  // namespace precipconv
