/*
 * Judges from a sample of a file's first bytes whether it has the shape of each input format,
 * without converting anything. Each recogniser splits the sample with sample_lines, passes over
 * blank lines and applies its own test: the storm and Earth Info rules decide on a single line,
 * the NOAA rule looks at them all. No state is kept between calls, so the rules can be tried in
 * any order.
 */
#include "readers/format_recognition.h"

#include <array>
#include <cstddef>

#include "kernels/character_classes.h"
#include "kernels/digit_values.h"

namespace precipconv {

namespace {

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
    if (i >= line.size() || !is_decimal_digit(line[i])) return false;
    long value = 0;
    // The value stops growing once it reaches 100000, so a long run of digits cannot overflow:
    // 1234567 is kept as 123456.
    for (; i < line.size() && is_decimal_digit(line[i]); ++i)
      if (value < 100000) value = append_digit(value, line[i]);
    values.push_back(negative ? -value : value);
    // A number must end at a separator: "12/31" fails here instead of giving two values.
    if (i < line.size() && !is_blank_or_tab(line[i]) && line[i] != ',') return false;
  }
  return true;
}

// The NOAA record codes that open a period and a day, and the values of the
// shortest period record.
constexpr long period_code = 4;
constexpr long day_code = 8;
constexpr std::size_t period_values = 5;

// A right-justified integer field: blanks, then digits (a sign before them).
bool is_integer_field(std::string_view field) {
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  if (i < field.size() && (field[i] == '-' || field[i] == '+')) ++i;
  if (i == field.size()) return true;  // a blank field reads as 0
  for (; i < field.size(); ++i)
    if (!is_decimal_digit(field[i])) return false;
  return true;
}

// The storm header's fields: year, month, day, hour, duration, values.
constexpr std::array<std::size_t, 6> header_widths = {2, 2, 2, 2, 4, 4};

bool is_storm_header(std::string_view line) {
  std::size_t at = 0;
  for (const std::size_t width : header_widths) {
    if (at + width > line.size()) return false;
    if (!is_integer_field(line.substr(at, width))) return false;
    at += width;
  }
  // Blank fields pass as integers, so a line of 16 blanks gets this far; the second test turns it
  // down.
  return is_blank_line(line.substr(at)) && !is_blank_line(line);
}

}  // namespace

std::vector<std::string_view> sample_lines(std::string_view sample, bool whole_input) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < sample.size()) {
    const std::size_t end = sample.find('\n', start);
    if (end == std::string_view::npos) {
      // An unterminated tail may be cut off in mid-line, so it counts only when no more input
      // follows.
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

bool is_blank_line(std::string_view line) {
  for (const char c : line)
    if (!is_blank_or_tab(c)) return false;
  return true;
}

bool recognises_storm_file(std::string_view sample, bool whole_input) {
  const std::vector<std::string_view> lines = sample_lines(sample, whole_input);
  // The title at index 0 may hold anything; the first line after it that is not blank decides.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (is_blank_line(lines[i])) continue;
    return is_storm_header(lines[i]);
  }
  return false;
}

bool recognises_earthinfo_file(std::string_view sample, bool whole_input) {
  for (const std::string_view line : sample_lines(sample, whole_input)) {
    if (is_blank_line(line)) continue;
    std::size_t bars = 0;
    std::size_t at = 0;
    while (bars < 4 && (at = line.find('|', at)) != std::string_view::npos) {
      ++bars;
      ++at;
    }
    // For "a|b|c|d|01/02/1990" the loop ends with 4 bars and `at` 8, the first digit of the date.
    return bars == 4 && at < line.size() && is_decimal_digit(line[at]);
  }
  return false;
}

bool recognises_noaa_file(std::string_view sample, bool whole_input) {
  std::vector<long> values;
  bool period_first = false;
  bool decided = false;
  for (const std::string_view line : sample_lines(sample, whole_input)) {
    if (is_blank_line(line)) continue;
    // Lines after the deciding record are still checked, so text in a later line rejects the
    // sample.
    if (!integer_values(line, values)) return false;
    if (decided || values.empty()) continue;
    // A first record "4 1990 1 1990 12" gives true, "8 901 1 4" false; records with other codes
    // are passed over.
    if (values[0] == period_code || values[0] == day_code) {
      decided = true;
      period_first = values[0] == period_code && values.size() >= period_values;
    }
  }
  return period_first;
}

}  // namespace precipconv
