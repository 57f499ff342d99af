#pragma once
// A buffer of SVG text that goes to a stream in large blocks. The texts are
// copied straight into a buffer of fixed size (the picture is many short
// texts and numbers: a string's growth checks cost as much as the copies).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string_view>

#include "kernels/small_integer_texts.h"
#include "picture/total_units.h"

namespace precipconv {

class SvgText {
 public:
  explicit SvgText(std::ostream& out);
  ~SvgText();
  SvgText(const SvgText&) = delete;
  SvgText& operator=(const SvgText&) = delete;

  SvgText& operator<<(std::string_view text) {
    if (text.size() > capacity - size_) return put_long(text);
    std::memcpy(buffer_.get() + size_, text.data(), text.size());
    size_ += text.size();
    return *this;
  }
  SvgText& operator<<(char c) { return *this << std::string_view(&c, 1); }
  // A number below 1000 (most of the picture's) from the table of their texts,
  // any other through std::to_chars.
  SvgText& operator<<(std::int64_t number) {
    if (number < 0 || number >= static_cast<std::int64_t>(small_integer_count) || capacity - size_ < 4)
      return put_number(number);
    const SmallIntegerText text = small_integer_texts<' '>[static_cast<std::size_t>(number)];
    const auto chars = static_cast<std::uint32_t>(text);
    std::memcpy(buffer_.get() + size_, &chars, sizeof chars);
    size_ += static_cast<std::size_t>(text >> 32) - 1;  // without the separator
    return *this;
  }
  SvgText& operator<<(int number) { return *this << static_cast<std::int64_t>(number); }
  // XML-escaped text (a description, a file name).
  SvgText& escaped(std::string_view text);
  // A total in hundredths of an inch as `total_text` gives it.
  SvgText& total(double hundredths, Units units);
  // A date as the eight digits YYYYMMDD.
  SvgText& date_digits(std::int32_t year, std::int32_t month, std::int32_t day);
  // Sends what is buffered once the buffer is large.
  void flush_when_full();

 private:
  static constexpr std::size_t block_size = std::size_t{1} << 16;
  static constexpr std::size_t capacity = 2 * block_size;

  // A text that does not fit what is left of the buffer.
  SvgText& put_long(std::string_view text);
  SvgText& put_number(std::int64_t number);
  void flush();

  std::ostream& out_;
  std::unique_ptr<char[]> buffer_;
  std::size_t size_ = 0;
};

}  // namespace precipconv
