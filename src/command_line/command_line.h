#pragma once
// The program run with arguments: the conversion of the files named on the
// command line, without the dialogue.
namespace precipconv {

struct CommandLineStreams {
  int input_fd = 0;
  int output_fd = 1;
  int error_fd = 2;
  bool error_terminal = false;  // standard error can show a progress line in place
  bool fast_lanes = true;       // off: every record along the general path (a developer switch)
  bool unnamed_files = true;    // off: named temporary files only (a developer switch)
  // Closed when the program started (then opened on /dev/null): a run that
  // would read standard input or write standard output is refused, so that
  // nothing is read from nowhere or written away as if it were delivered.
  bool input_closed = false;
  bool output_closed = false;
};

// The streams of this process, with the terminal test made.
CommandLineStreams standard_command_line_streams();

// Runs the command line and returns the exit status: 0 when every file was
// converted, 1 when one or more failed, 2 for a usage error (then nothing is
// written). Never ends the process, except by a signal that interrupts the
// run, once the temporary files are removed. The elements of argv may be
// reordered.
int run_command_line(int argc, char** argv, const CommandLineStreams& streams);

}  // namespace precipconv
