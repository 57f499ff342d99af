/*
 * Starts a program on a pseudo-terminal and plays the person at the keyboard. What the terminal
 * shows gathers in screen_, which only grows, so callers pass positions in it to tell new text
 * from old. The time limit applies to each wait for more output, not to the whole run. finish
 * drains both streams before it reaps the child, and the destructor kills a child that was not
 * reaped.
 */
#include "support/terminal_run.h"

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

namespace precipconv::testing {

namespace {

constexpr int time_limit_ms = 10000;

void read_all(int fd, std::string& bytes) {
  char block[512];
  for (;;) {
    pollfd ready{fd, POLLIN, 0};
    if (::poll(&ready, 1, time_limit_ms) <= 0) return;
    const ssize_t n = ::read(fd, block, sizeof block);
    if (n <= 0) return;
    bytes.append(block, static_cast<std::size_t>(n));
  }
}

}  // namespace

TerminalRun::TerminalRun(const char* program, const char* term) {
  int error_pipe[2];
  if (::pipe(error_pipe) != 0) return;
  pid_ = ::forkpty(&terminal_, nullptr, nullptr, nullptr);
  if (pid_ == 0) {
    ::dup2(error_pipe[1], STDERR_FILENO);
    ::close(error_pipe[0]);
    ::close(error_pipe[1]);
    if (term != nullptr)
      ::setenv("TERM", term, 1);
    else
      ::unsetenv("TERM");
    ::execl(program, program, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(error_pipe[1]);
  // With the parent's write end closed, the pipe can report its end once the child's side closes
  // too.
  errors_fd_ = error_pipe[0];
}

TerminalRun::~TerminalRun() {
  if (pid_ > 0 && !reaped_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (terminal_ >= 0) ::close(terminal_);
  if (errors_fd_ >= 0) ::close(errors_fd_);
}

bool TerminalRun::wait_for(std::string_view text, std::size_t from) {
  while (screen_.find(text, from) == std::string::npos)
    if (!read_screen()) return false;
  return true;
}

void TerminalRun::type(std::string_view keys) const {
  while (!keys.empty()) {
    const ssize_t n = ::write(terminal_, keys.data(), keys.size());
    if (n <= 0) return;
    keys.remove_prefix(static_cast<std::size_t>(n));
  }
}

std::size_t TerminalRun::answer(std::string_view keys, std::size_t from) {
  constexpr std::string_view prompt = "? ";
  if (!wait_for(prompt, from)) return std::string::npos;
  // wait_for gives no position, so the prompt is searched for again. With from 0 and the screen
  // "Name? ", it is found at 4 and after_prompt is 6.
  const std::size_t after_prompt = screen_.find(prompt, from) + prompt.size();
  type(keys);
  type("\n");
  // The echo of the keys, then the line end that the terminal shows for Enter.
  if (!wait_for("\n", after_prompt)) return std::string::npos;
  return screen_.find('\n', after_prompt) + 1;
}

int TerminalRun::finish() {
  while (read_screen()) {
  }
  read_all(errors_fd_, errors_);
  int status = 0;
  if (::waitpid(pid_, &status, 0) != pid_) return -1;
  reaped_ = true;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// False at the end of the terminal's output (the program closed it) or after the time limit.
bool TerminalRun::read_screen() {
  pollfd ready{terminal_, POLLIN, 0};
  if (::poll(&ready, 1, time_limit_ms) <= 0) return false;
  char block[512];
  const ssize_t n = ::read(terminal_, block, sizeof block);
  // On Linux this read fails with EIO once the program's side of the terminal is closed, so an
  // error counts as the end of output.
  if (n <= 0) return false;
  screen_.append(block, static_cast<std::size_t>(n));
  return true;
}

}  // namespace precipconv::testing
