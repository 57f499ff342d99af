/*
 * Turns a sample of an input into a format number or, when no format matches, into the reason
 * shown to the user. The reason is worked out from the sample alone, without trying the formats
 * again, so it makes sense only after detect_format gave 0 for the same arguments.
 */
#include "command_line/format_detection.h"

#include "precipconv/formats.h"
#include "readers/format_recognition.h"

namespace precipconv {

std::int16_t detect_format(std::string_view sample, bool whole_input) {
  const InputFormat* format = detect_input_format(sample, whole_input);
  return format != nullptr ? format->number : std::int16_t{0};
}

namespace {

constexpr std::size_t shown_line_length = 40;

// Bytes from 0x80 up count as text; without the cast, a signed char would make them negative and
// so less than 0x20.
bool is_text_byte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x20 || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// The line cut to a length for a message, bytes that do not print as '?'.
std::string shown_line(std::string_view line) {
  std::string shown;
  for (const char c : line.substr(0, shown_line_length)) {
    const auto byte = static_cast<unsigned char>(c);
    shown += byte >= 0x20 && byte < 0x7f ? c : '?';
  }
  // A line of 45 bytes becomes its first 40 and the dots; one of exactly 40 gets no dots.
  if (line.size() > shown_line_length) shown += "...";
  return shown;
}

}  // namespace

std::string unknown_format_reason(std::string_view sample, bool whole_input) {
  if (sample.empty()) return "is empty: there is nothing to convert";
  if (sample.starts_with("\xef\xbb\xbf"))
    return "starts with a UTF-8 byte order mark, which no input format has; remove those 3 bytes first";
  // Tested before the binary scan, which would stop at the zero bytes that ASCII characters have
  // in UTF-16.
  if (sample.starts_with("\xff\xfe") || sample.starts_with("\xfe\xff"))
    return "is UTF-16 text; the input formats are ASCII text: convert it first (iconv -f UTF-16 -t ASCII)";
  for (const char c : sample)
    if (!is_text_byte(c)) return "holds binary data, not the text of an input format";
  std::string_view first_line;
  for (const std::string_view line : sample_lines(sample, whole_input)) {
    if (is_blank_line(line)) continue;
    first_line = line;
    break;
  }
  if (first_line.empty() && whole_input) return "holds only blank lines: there is nothing to convert";
  if (first_line.empty()) first_line = sample.substr(0, sample.find('\n'));  // a line longer than the sample
  return "cannot tell the format: the first lines, from '" + shown_line(first_line) +
         "', fit no storm file (1), Earth Info file (2) or NOAA file (3); give --type only if it is one";
}

}  // namespace precipconv
