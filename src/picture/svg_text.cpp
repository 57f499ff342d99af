#include "picture/svg_text.h"

#include <charconv>

#include "picture/xml_text.h"

namespace precipconv {

namespace {

constexpr std::size_t block_size = 1 << 16;

}  // namespace

SvgText::SvgText(std::ostream& out) : out_(out) { buffer_.reserve(2 * block_size); }

SvgText::~SvgText() { flush(); }

void SvgText::flush() {
  out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  buffer_.clear();
}

void SvgText::flush_when_full() {
  if (buffer_.size() >= block_size) flush();
}

SvgText& SvgText::operator<<(std::string_view text) {
  buffer_ += text;
  return *this;
}

SvgText& SvgText::operator<<(char c) {
  buffer_ += c;
  return *this;
}

SvgText& SvgText::operator<<(std::int64_t number) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, number);
  buffer_.append(digits, result.ptr);
  return *this;
}

SvgText& SvgText::escaped(std::string_view text) {
  append_xml_text(buffer_, text);
  return *this;
}

SvgText& SvgText::total(double hundredths, Units units) {
  buffer_ += total_text(hundredths, units);
  return *this;
}

SvgText& SvgText::date_digits(std::int32_t year, std::int32_t month, std::int32_t day) {
  const auto two_digits = [&](std::int32_t n) {
    buffer_ += static_cast<char>('0' + n / 10);
    buffer_ += static_cast<char>('0' + n % 10);
  };
  *this << static_cast<std::int64_t>(year);
  two_digits(month);
  two_digits(day);
  return *this;
}

}  // namespace precipconv
