#pragma once
// Console streams backed by memory files, for tests that look at console bytes.
#include <string>
#include <string_view>

#include "record_io/console.h"

namespace precipconv::testing {

class ConsoleCapture {
 public:
  // Sets up the console afresh on memory files, with `typed` as standard input.
  explicit ConsoleCapture(std::string_view typed = {}, bool interactive = false);
  ~ConsoleCapture();
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;

  // What standard output and standard error hold so far (after a flush).
  std::string output() const;
  std::string errors() const;
  const ConsoleStreams& streams() const { return streams_; }

 private:
  ConsoleStreams streams_;
};

}  // namespace precipconv::testing
