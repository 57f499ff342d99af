#pragma once
// The program binary run as a child process, for what only a process of its
// own shows: closed standard descriptors, signals, another user.
#include <sys/types.h>

#include <string>
#include <vector>

namespace precipconv::testing {

struct SpawnSettings {
  std::vector<int> closed;          // descriptors closed in the child (0 to 2)
  std::vector<std::string> prefix;  // a command run before the program (setpriv and its options)
  int standard_error = -1;          // the child's standard error, or this process's own
};

// Starts the program with `arguments` (the program name is added); the child's id.
pid_t spawn_program(const std::vector<std::string>& arguments, const SpawnSettings& settings = {});

// Waits for the child; its status as waitpid gives it.
int wait_for(pid_t child);

}  // namespace precipconv::testing
