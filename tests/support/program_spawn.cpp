/*
 * Runs the PRECIPCONV_BINARY program as a child and collects its raw wait status. An id of -1
 * means that nothing started; check it before waiting, because waitpid takes -1 as any child.
 */
#include "support/program_spawn.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;

namespace precipconv::testing {

pid_t spawn_program(const std::vector<std::string>& arguments, const SpawnSettings& settings) {
  std::vector<std::string> texts = settings.prefix;
  texts.emplace_back(PRECIPCONV_BINARY);
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // These pointers lead into the strings, so the list must be complete by now.
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (settings.standard_error >= 0) posix_spawn_file_actions_adddup2(&actions, settings.standard_error, 2);
  // Actions run in the order added, so redirection comes before closing.
  for (const int fd : settings.closed) posix_spawn_file_actions_addclose(&actions, fd);
  pid_t child = -1;
  if (::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) child = -1;
  posix_spawn_file_actions_destroy(&actions);
  return child;
}

int wait_for(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

}  // namespace precipconv::testing
