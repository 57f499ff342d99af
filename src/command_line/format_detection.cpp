#include "command_line/format_detection.h"

#include <array>
#include <vector>

#include "record_io/blank_or_tab.h"

namespace precipconv {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_blank_line(std::string_view line) {
  for (const char c : line)
    if (!is_blank_or_tab(c)) return false;
  return true;
}

// The complete lines of the sample, without their line ends.
std::vector<std::string_view> lines_of(std::string_view sample, bool whole_input) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < sample.size()) {
    const std::size_t end = sample.find('\n', start);
    if (end == std::string_view::npos) {
      if (whole_input) lines.push_back(sample.substr(start));
      break;
    }
    std::string_view line = sample.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

bool looks_like_earthinfo(const std::vector<std::string_view>& lines) {
  for (const std::string_view line : lines) {
    if (is_blank_line(line)) continue;
    std::size_t bars = 0;
    std::size_t at = 0;
    while (bars < 4 && (at = line.find('|', at)) != std::string_view::npos) {
      ++bars;
      ++at;
    }
    return bars == 4 && at < line.size() && is_digit(line[at]);
  }
  return false;
}

// The integers of a line separated by blanks or commas; false when it holds
// anything else.
bool integer_values(std::string_view line, std::vector<long>& values) {
  values.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    if (is_blank_or_tab(line[i]) || line[i] == ',') {
      ++i;
      continue;
    }
    bool negative = false;
    if (line[i] == '+' || line[i] == '-') negative = line[i++] == '-';
    if (i >= line.size() || !is_digit(line[i])) return false;
    long value = 0;
    for (; i < line.size() && is_digit(line[i]); ++i)
      if (value < 100000) value = value * 10 + (line[i] - '0');
    values.push_back(negative ? -value : value);
    if (i < line.size() && !is_blank_or_tab(line[i]) && line[i] != ',') return false;
  }
  return true;
}

constexpr long period_code = 4;
constexpr long day_code = 8;
constexpr std::size_t period_values = 5;

bool looks_like_noaa(const std::vector<std::string_view>& lines) {
  std::vector<long> values;
  bool period_first = false;
  bool decided = false;
  for (const std::string_view line : lines) {
    if (is_blank_line(line)) continue;
    if (!integer_values(line, values)) return false;
    if (decided || values.empty()) continue;
    if (values[0] == period_code || values[0] == day_code) {
      decided = true;
      period_first = values[0] == period_code && values.size() >= period_values;
    }
  }
  return period_first;
}

// A right-justified integer field: blanks, then digits (a sign before them).
bool is_integer_field(std::string_view field) {
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  if (i < field.size() && (field[i] == '-' || field[i] == '+')) ++i;
  if (i == field.size()) return true;  // a blank field reads as 0
  for (; i < field.size(); ++i)
    if (!is_digit(field[i])) return false;
  return true;
}

constexpr std::array<std::size_t, 6> header_widths = {2, 2, 2, 2, 4, 4};

bool is_storm_header(std::string_view line) {
  std::size_t at = 0;
  for (const std::size_t width : header_widths) {
    if (at + width > line.size()) return false;
    if (!is_integer_field(line.substr(at, width))) return false;
    at += width;
  }
  return is_blank_line(line.substr(at)) && !is_blank_line(line);
}

bool looks_like_storm_file(const std::vector<std::string_view>& lines) {
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (is_blank_line(lines[i])) continue;
    return is_storm_header(lines[i]);
  }
  return false;
}

}  // namespace

std::int16_t detect_format(std::string_view sample, bool whole_input) {
  const std::vector<std::string_view> lines = lines_of(sample, whole_input);
  if (looks_like_earthinfo(lines)) return 2;
  if (looks_like_noaa(lines)) return 3;
  if (looks_like_storm_file(lines)) return 1;
  return 0;
}

namespace {

constexpr std::size_t shown_line_length = 40;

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
  if (line.size() > shown_line_length) shown += "...";
  return shown;
}

}  // namespace

std::string unknown_format_reason(std::string_view sample, bool whole_input) {
  if (sample.empty()) return "is empty: there is nothing to convert";
  if (sample.starts_with("\xef\xbb\xbf"))
    return "starts with a UTF-8 byte order mark, which no input format has; remove those 3 bytes first";
  if (sample.starts_with("\xff\xfe") || sample.starts_with("\xfe\xff"))
    return "is UTF-16 text; the input formats are ASCII text: convert it first (iconv -f UTF-16 -t ASCII)";
  for (const char c : sample)
    if (!is_text_byte(c)) return "holds binary data, not the text of an input format";
  std::string_view first_line;
  for (const std::string_view line : lines_of(sample, whole_input)) {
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
