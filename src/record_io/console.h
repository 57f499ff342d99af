#pragma once
// The console unit: standard input, output and error as file descriptors, with
// carriage control and the lazily written line end.
#include <cstdint>

namespace precipconv {

struct ConsoleStreams {
  int input_fd = 0;
  int output_fd = 1;
  int error_fd = 2;
  bool input_interactive = false;  // a terminal: long lines are "terminal buffer overflow"
  bool output_terminal = false;    // a terminal: the screen can be cleared; flush every record
  bool dumb_terminal = false;      // TERM unset, empty or "dumb": no screen clear
};

// The streams of this process, with the terminal tests made.
ConsoleStreams standard_console_streams();

// Sets up the console afresh (no line open, nothing buffered).
void reset_console(const ConsoleStreams& streams);

// Clears the screen and homes the cursor when standard output is a terminal
// that is not dumb.
void clear_console_screen();

}  // namespace precipconv
