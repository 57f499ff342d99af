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

// A storm file of `days` wet days in a row from 1 January 1900: one storm of
// 24 hours each.
std::string storm_file_of_wet_days(int days) {
  std::string text = "K7 storm file\r\n";
  for (int day = 0; day < days; ++day) {
    text += "00 1 1 1  24  24\r\n";
    for (int hour = 0; hour < 24; ++hour) text += "1\r\n";
  }
  return text;
}

// The console output of a conversion is gathered on a terminal, and written
// by a thread of its own while the conversion goes on (each pass's progress
// records fill the console's buffer twice); each prompt must still be on the
// screen before the program waits for its answer, and no progress record may
// be lost or come out of its order.
TEST(TerminalTest, EveryPromptIsShownBeforeTheProgramWaitsAndNoProgressRecordIsLost) {
  constexpr int wet_days = 12000;
  precipconv::testing::TempDir dir;
  precipconv::testing::write_file("storms.txt", storm_file_of_wet_days(wet_days));
  TerminalRun run(PRECIPCONV_BINARY);
  ASSERT_TRUE(run.started());
  std::size_t at = 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (const std::string_view keys : {"storms.txt", "1", "storms.out", "Gathered output"}) {
      SCOPED_TRACE(keys);
      at = run.answer(keys, at);
      ASSERT_NE(at, std::string::npos);
    }
  }
  ASSERT_NE(run.answer("", at), std::string::npos);
  EXPECT_EQ(run.finish(), 0);
  EXPECT_EQ(run.errors(), "");
  EXPECT_EQ(count_of(run.screen(), "\r    1900"), 2u * 366);
  EXPECT_EQ(count_of(run.screen(), "\r    19080318"), 2u);
  // The last day of each pass, 12000 days on, follows the one before it.
  EXPECT_EQ(count_of(run.screen(), "\r    19321106\r    19321107"), 2u);
  EXPECT_EQ(count_of(run.screen(), "File Conversion Complete"), 2u);
}

}  // namespace
