#pragma once
// The answers that in-process conversions are built from and the console and
// file texts they are checked against, shared by the test files.
#include <cstddef>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

namespace precipconv::testing {

inline constexpr std::string_view stop_line = "Stop - Program terminated.\r\n";

// The answers of one pass that converts in.txt as `type` into `output_name`
// with the description "Station 7", then the empty line that ends the program.
inline std::string one_pass(std::string_view type, std::string_view output_name = "out.txt") {
  return "in.txt\n" + std::string(type) + "\n" + std::string(output_name) + "\nStation 7\n\n";
}

// The output file's first record after one_pass: the description padded to
// 64 columns.
inline constexpr std::string_view description_line =
    "Station 7                                                       \r\n";

// The console's last bytes when `message` ends the program.
inline std::string stop_after(std::string_view message) {
  return "\r\n" + std::string(message) + "\r\n" + std::string(stop_line);
}

// The console's last bytes when a reader's conversion error ends the program.
inline std::string stop_with_code(int code) {
  char line[64];
  std::snprintf(line, sizeof line, "File Conversion Error, Code =%11d", code);
  return stop_after(line);
}

// The end of a long console text, for a failure message.
inline std::string last_bytes(std::string_view text, std::size_t count = 300) {
  return std::string(text.size() > count ? text.substr(text.size() - count) : text);
}

// A file name as open_unit takes it.
inline std::span<const char> name_of(std::string_view name) { return {name.data(), name.size()}; }

}  // namespace precipconv::testing
