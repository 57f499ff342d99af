#pragma once
// Where a conversion's console records go: how the dialogue shows a
// conversion on its own console.
#include <string_view>

namespace precipconv {

// Takes every record the conversion writes for a console, trace or not: the
// trace lines, a reader's "File Conversion Error, Code =" line and, with
// ConversionRequest::progress, the "+" record of each wet day's date.
class ConsoleListener {
 public:
  virtual ~ConsoleListener() = default;
  // The record is `head` followed by `tail` (either may be empty); its first
  // character is its carriage control: ' ' on a line of its own, '0' after an
  // empty line, '1' on a new page, '+' over the line before. It may throw to
  // end the conversion there.
  virtual void console_record(std::string_view head, std::string_view tail) = 0;
  // The progress record of a wet day: progress_head and the day's date, so
  // that the dates of a long conversion replace each other on one line.
  virtual void progress_record(std::string_view date) { console_record(progress_head, date); }

  static constexpr std::string_view progress_head = "+    ";
};

}  // namespace precipconv
