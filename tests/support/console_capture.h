#pragma once
// Console streams backed by memory files, for tests that look at console bytes.
#include <string>
#include <string_view>

#include "record_io/console.h"
#include "support/memory_file.h"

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
  MemoryFile input_;
  MemoryFile output_;
  MemoryFile errors_;
  ConsoleStreams streams_;
};

}  // namespace precipconv::testing
