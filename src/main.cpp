#include "command_line/command_line.h"
#include "dialogue/conversion_dialogue.h"

// No argument: the interactive dialogue. Any argument: the command line.
int main(int argc, char** argv) {
  if (argc <= 1) return precipconv::run_program(precipconv::standard_console_streams());
  return precipconv::run_command_line(argc, argv, precipconv::standard_command_line_streams());
}
