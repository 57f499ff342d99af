// The program binary on a pseudo-terminal: what only a terminal shows (the
// screen clear) and what only an interactive console refuses (a line that
// fills the 132-character console buffer).
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "support/in_process.h"

namespace {

constexpr std::string_view clear_screen = "\x1b[2J\x1b[H";
constexpr int time_limit_ms = 10000;

// One run of the program with standard input and output on a terminal and
// standard error on a pipe, so that the error report can be compared byte for byte.
class TerminalRun {
 public:
  TerminalRun() {
    int error_pipe[2];
    if (::pipe(error_pipe) != 0) return;
    pid_ = ::forkpty(&terminal_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      ::dup2(error_pipe[1], STDERR_FILENO);
      ::close(error_pipe[0]);
      ::close(error_pipe[1]);
      ::execl(PRECIPCONV_BINARY, PRECIPCONV_BINARY, static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(error_pipe[1]);
    errors_fd_ = error_pipe[0];
  }

  ~TerminalRun() {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (terminal_ >= 0) ::close(terminal_);
    if (errors_fd_ >= 0) ::close(errors_fd_);
  }

  TerminalRun(const TerminalRun&) = delete;
  TerminalRun& operator=(const TerminalRun&) = delete;

  bool started() const { return pid_ > 0 && terminal_ >= 0; }

  // Reads what the terminal shows until `text` has appeared after `from`.
  bool wait_for(std::string_view text, std::size_t from = 0) {
    while (screen_.find(text, from) == std::string::npos)
      if (!read_screen()) return false;
    return true;
  }

  void type(std::string_view keys) const {
    while (!keys.empty()) {
      const ssize_t n = ::write(terminal_, keys.data(), keys.size());
      if (n <= 0) return;
      keys.remove_prefix(static_cast<std::size_t>(n));
    }
  }

  // Reads the terminal and standard error to their ends; the exit status, or
  // -1 when the program did not exit normally within the time limit.
  int finish() {
    while (read_screen()) {
    }
    read_all(errors_fd_, errors_);
    int status = 0;
    if (::waitpid(pid_, &status, 0) != pid_) return -1;
    reaped_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  const std::string& screen() const { return screen_; }
  const std::string& errors() const { return errors_; }

 private:
  // False at the end of the terminal's output (the program closed it) or after the time limit.
  bool read_screen() {
    pollfd ready{terminal_, POLLIN, 0};
    if (::poll(&ready, 1, time_limit_ms) <= 0) return false;
    char block[512];
    const ssize_t n = ::read(terminal_, block, sizeof block);
    if (n <= 0) return false;
    screen_.append(block, static_cast<std::size_t>(n));
    return true;
  }

  static void read_all(int fd, std::string& bytes) {
    char block[512];
    for (;;) {
      pollfd ready{fd, POLLIN, 0};
      if (::poll(&ready, 1, time_limit_ms) <= 0) return;
      const ssize_t n = ::read(fd, block, sizeof block);
      if (n <= 0) return;
      bytes.append(block, static_cast<std::size_t>(n));
    }
  }

  pid_t pid_ = -1;
  int terminal_ = -1;
  int errors_fd_ = -1;
  bool reaped_ = false;
  std::string screen_;
  std::string errors_;
};

std::size_t count_of(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(TerminalTest, ScreenIsClearedOnceBeforeEverythingElse) {
  precipconv::testing::TempDir dir;
  TerminalRun run;
  ASSERT_TRUE(run.started());
  ASSERT_TRUE(run.wait_for("? "));
  run.type("missing.txt\n");  // a failed open: a second pass with its banner
  ASSERT_TRUE(run.wait_for("File Conversion Error"));
  ASSERT_TRUE(run.wait_for("? ", run.screen().find("File Conversion Error")));
  run.type("\n");
  EXPECT_EQ(run.finish(), 0);

  EXPECT_EQ(run.screen().substr(0, clear_screen.size()), clear_screen);
  EXPECT_EQ(count_of(run.screen(), "\x1b[2J"), 1u);
  EXPECT_EQ(count_of(run.screen(), "Utility for Converting K7 Precip Files"), 2u);
  EXPECT_NE(run.screen().find("Stop - Program terminated."), std::string::npos);
  EXPECT_EQ(run.errors(), "");
}

TEST(TerminalTest, LineThatFillsTheConsoleBufferIsTerminalBufferOverflow) {
  for (const std::size_t length : {std::size_t{132}, std::size_t{300}}) {
    SCOPED_TRACE(length);
    precipconv::testing::TempDir dir;
    TerminalRun run;
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.wait_for("? "));
    run.type(std::string(length, 'n') + "\n");
    EXPECT_EQ(run.finish(), 1);
    EXPECT_EQ(run.errors(), "\r\nrun-time error F6407: READ(CON)\r\n- terminal buffer overflow\r\n");
    EXPECT_EQ(run.screen().find("Stop - Program terminated."), std::string::npos);
  }
}

TEST(TerminalTest, LineOf131CharactersIsReadAndTheNameRefused) {
  precipconv::testing::TempDir dir;
  TerminalRun run;
  ASSERT_TRUE(run.started());
  ASSERT_TRUE(run.wait_for("? "));
  run.type(std::string(131, 'n') + "\n");
  ASSERT_TRUE(run.wait_for("File Conversion Error"));
  ASSERT_TRUE(run.wait_for("? ", run.screen().find("File Conversion Error")));
  run.type("\n");
  EXPECT_EQ(run.finish(), 0);
  EXPECT_EQ(run.errors(), "");
}

}  // namespace
