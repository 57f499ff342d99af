#pragma once
// Console streams backed by memory files, for tests that look at console bytes.
#include <string>
#include <string_view>

#include "conversion/conversion_session.h"
#include "record_io/console.h"
#include "support/memory_file.h"

namespace precipconv::testing {

class ConsoleCapture {
 public:
  // A session of its own, bound for the capture's lifetime, whose console
  // reads `typed` as standard input and writes to memory files; the fast
  // lanes on or off.
  explicit ConsoleCapture(std::string_view typed = {}, bool interactive = false, const FileBufferSizes& buffers = {},
                          bool fast_lanes = true);
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;

  // What standard output and standard error hold so far (after a flush).
  std::string output() const;
  std::string errors() const;
  const ConsoleStreams& streams() const { return streams_; }
  ConversionSession& session() { return session_; }

  // Runs `statement`, which is to end the program, and ends the run the way
  // the program's entry does (the stop line or the run-time error report, the
  // units closed): the exit status, or -1 when the statement did not end it.
  template <class Statement>
  int program_end_of(Statement statement) {
    try {
      statement();
    } catch (const ProgramEnd& end) {
      return session_.record_io.finish(end);
    }
    return -1;
  }

 private:
  static SessionSettings settings_of(const ConsoleStreams& streams, const FileBufferSizes& buffers, bool fast_lanes);

  MemoryFile input_;
  MemoryFile output_;
  MemoryFile errors_;
  ConsoleStreams streams_;
  ConversionSession session_;
};

}  // namespace precipconv::testing
