/*
 * Cleans text before it is stored in a station file and derives a station identifier from a file
 * name. Only the UTF-8 repair builds a new string; the other two public functions return views
 * into their argument, so the caller's text must outlive the result.
 */
#include "netcdf_output/attribute_texts.h"

#include <cstddef>

#include "output/utf8_text.h"

namespace precipconv {

namespace {

constexpr std::string_view replacement_character = "\xEF\xBF\xBD";

// The length of the valid UTF-8 sequence (one byte for ASCII) at the start
// of `text`, 0 when there is none.
std::size_t valid_sequence_length(std::string_view text) {
  if (static_cast<unsigned char>(text[0]) < 0x80) return 1;
  return utf8_sequence_length(text);
}

}  // namespace

std::string valid_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const std::size_t length = valid_sequence_length(text);
    if (length == 0) {
      out += replacement_character;
      // Only one byte is skipped, so a valid character right after a bad byte survives.
      text.remove_prefix(1);
    } else {
      out += text.substr(0, length);
      text.remove_prefix(length);
    }
  }
  return out;
}

std::string_view trimmed_description(std::string_view line) {
  const std::size_t end = line.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : line.substr(0, end + 1);
}

std::string_view station_id_of_file(std::string_view file_name) {
  const std::size_t slash = file_name.find_last_of('/');
  std::string_view base = slash == std::string_view::npos ? file_name : file_name.substr(slash + 1);
  // Searched after the folder part is cut off, so "run.1/st042" gives "st042".
  const std::size_t dot = base.find_last_of('.');
  if (dot != std::string_view::npos && dot > 0) base = base.substr(0, dot);
  return base;
}

}  // namespace precipconv
