#pragma once
// The console unit: standard input, output and error as file descriptors, with
// carriage control and the lazily written line end.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "precipconv/console_listener.h"

namespace precipconv {

// The name of the console unit in reports and in the unit table.
inline constexpr std::string_view console_unit_name = "CON";

struct ConsoleStreams {
  int input_fd = 0;
  int output_fd = 1;
  int error_fd = 2;
  bool input_interactive = false;  // a terminal: long lines are "terminal buffer overflow"
  bool output_terminal = false;    // a terminal: the screen can be cleared; flush every record
  bool dumb_terminal = false;      // TERM unset, empty or "dumb": no screen clear
  // When set, each output record goes here as it ends, and output_fd is not used.
  ConsoleListener* output_handler = nullptr;
};

// The streams of this process, with the terminal tests made.
ConsoleStreams standard_console_streams();

// Clears the screen and homes the cursor of the current session's console when
// its standard output is a terminal that is not dumb.
void clear_console_screen();

}  // namespace precipconv
