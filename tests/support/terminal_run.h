#pragma once
// One run of a program with standard input and output on a pseudo-terminal and
// standard error on a pipe, so that the error report can be compared byte for
// byte. The terminal echoes what is typed, as a terminal does for a person.
#include <sys/types.h>

#include <string>
#include <string_view>

namespace precipconv::testing {

class TerminalRun {
 public:
  // Starts `program` with TERM set to `term`, or without TERM when it is null.
  explicit TerminalRun(const char* program, const char* term = "xterm");
  ~TerminalRun();
  TerminalRun(const TerminalRun&) = delete;
  TerminalRun& operator=(const TerminalRun&) = delete;

  bool started() const { return pid_ > 0 && terminal_ >= 0; }

  // Reads what the terminal shows until `text` has appeared at or after `from`.
  bool wait_for(std::string_view text, std::size_t from = 0);

  void type(std::string_view keys) const;

  // Types one answer and its Enter once the prompt "? " is shown after `from`;
  // returns the position after the answer's echo, from which the next prompt
  // is looked for. npos when the prompt did not come within the time limit.
  std::size_t answer(std::string_view keys, std::size_t from);

  // Reads the terminal and standard error to their ends; the exit status, or
  // -1 when the program did not exit normally within the time limit.
  int finish();

  const std::string& screen() const { return screen_; }
  const std::string& errors() const { return errors_; }

 private:
  bool read_screen();

  pid_t pid_ = -1;
  int terminal_ = -1;
  int errors_fd_ = -1;
  bool reaped_ = false;
  std::string screen_;
  std::string errors_;
};

}  // namespace precipconv::testing
