#pragma once
// A buffer of SVG text that goes to a stream in large blocks.
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "picture/total_units.h"

namespace precipconv {

class SvgText {
 public:
  explicit SvgText(std::ostream& out);
  ~SvgText();
  SvgText(const SvgText&) = delete;
  SvgText& operator=(const SvgText&) = delete;

  SvgText& operator<<(std::string_view text);
  SvgText& operator<<(char c);
  SvgText& operator<<(std::int64_t number);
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
  void flush();

  std::ostream& out_;
  std::string buffer_;
};

}  // namespace precipconv
