/*
 * Gathers SVG text in a fixed buffer and hands it to the stream in large blocks. Escaped text and
 * totals go through the inline text operator, which turns to put_long when the rest of the buffer
 * is too small. The destructor sends what is left, so the stream must outlive the object.
 */
#include "picture/svg_text.h"

#include <charconv>
#include <string>

#include "picture/xml_text.h"

namespace precipconv {

SvgText::SvgText(std::ostream& out) : out_(out), buffer_(std::make_unique_for_overwrite<char[]>(capacity)) {}

SvgText::~SvgText() { flush(); }

void SvgText::flush() {
  out_.write(buffer_.get(), static_cast<std::streamsize>(size_));
  size_ = 0;
}

void SvgText::flush_when_full() {
  if (size_ >= block_size) flush();
}

SvgText& SvgText::put_long(std::string_view text) {
  // Flushing first keeps the order of the texts and empties the buffer, so a text of up to
  // `capacity` bytes then fits and the operator below does not come back here.
  flush();
  if (text.size() > capacity) {
    out_.write(text.data(), static_cast<std::streamsize>(text.size()));
    return *this;
  }
  return *this << text;
}

SvgText& SvgText::put_number(std::int64_t number) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, number);
  return *this << std::string_view(digits, static_cast<std::size_t>(result.ptr - digits));
}

SvgText& SvgText::escaped(std::string_view text) {
  std::string xml;
  append_xml_text(xml, text);
  return *this << xml;
}

SvgText& SvgText::total(double hundredths, Units units) { return *this << total_text(hundredths, units); }

SvgText& SvgText::date_digits(std::int32_t year, std::int32_t month, std::int32_t day) {
  const char month_and_day[4] = {static_cast<char>('0' + month / 10), static_cast<char>('0' + month % 10),
                                 static_cast<char>('0' + day / 10), static_cast<char>('0' + day % 10)};
  return *this << static_cast<std::int64_t>(year) << std::string_view(month_and_day, sizeof month_and_day);
}

}  // namespace precipconv
