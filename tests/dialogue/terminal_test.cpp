// The program binary on a pseudo-terminal: what only a terminal shows (the
// screen clear, when TERM names a terminal that is not dumb) and what only an interactive console refuses (a line that
// fills the 132-character console buffer).
#include <cstddef>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "support/in_process.h"
#include "support/terminal_run.h"

namespace {

using precipconv::testing::TerminalRun;

constexpr std::string_view clear_screen = "\x1b[2J\x1b[H";

std::size_t count_of(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(TerminalTest, ScreenIsClearedOnceBeforeEverythingElse) {
  precipconv::testing::TempDir dir;
  TerminalRun run(PRECIPCONV_BINARY);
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

// A dumb terminal, or one that does not say what it is, would show the clear
// sequence as text.
TEST(TerminalTest, DumbOrUnnamedTerminalGetsNoScreenClear) {
  for (const char* term : {"dumb", static_cast<const char*>(nullptr), ""}) {
    SCOPED_TRACE(term == nullptr ? "TERM unset" : term);
    precipconv::testing::TempDir dir;
    TerminalRun run(PRECIPCONV_BINARY, term);
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.wait_for("? "));
    run.type("\n");
    EXPECT_EQ(run.finish(), 0);
    EXPECT_EQ(run.screen().find('\x1b'), std::string::npos);
    EXPECT_NE(run.screen().find("Utility for Converting K7 Precip Files"), std::string::npos);
  }
}

TEST(TerminalTest, LineThatFillsTheConsoleBufferIsTerminalBufferOverflow) {
  for (const std::size_t length : {std::size_t{132}, std::size_t{300}}) {
    SCOPED_TRACE(length);
    precipconv::testing::TempDir dir;
    TerminalRun run(PRECIPCONV_BINARY);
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
  TerminalRun run(PRECIPCONV_BINARY);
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
