#pragma once
// The input formats: one table of their numbers, names and menu texts, which
// the menu, the command line, the summaries and the pictures all read.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace precipconv {

struct ReaderContext;

struct InputFormat {
  std::int16_t number;                   // the format type typed at the menu
  std::string_view name;                 // a short name for options, messages and summaries
  std::string_view menu_text;            // the menu line
  std::string_view menu_text_continued;  // a second text shown directly behind it, or empty
  std::string_view title;                // the format's name for titles ("Earth Info. Format File")
  // Whether the first bytes of an input are of this format; `whole_input`
  // says that they are all of it, so that its last line is complete.
  bool (*recognises)(std::string_view first_bytes, bool whole_input);
  // Reads the whole input unit and hands every day on (the library's own).
  void (*reader)(ReaderContext& context);
};

std::span<const InputFormat> input_formats();

// The format of the number, or null for a number outside the table.
const InputFormat* find_input_format(std::int32_t number);

// How many first bytes of an input detect_input_format needs to see.
inline constexpr std::size_t detection_sample_size = 4096;

// The format whose rule the first bytes fit, or null. The rules are tried
// from the most particular (Earth Info's bars) to the least (a storm file's
// free title line).
const InputFormat* detect_input_format(std::string_view first_bytes, bool whole_input);

// The format of a short name or a number in text ("noaa", "NOAA", "3"), or null.
const InputFormat* find_input_format(std::string_view name);

}  // namespace precipconv
