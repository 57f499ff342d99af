// A whole session on a pseudo-terminal, rendered as a person sees it: the
// answers echoed behind their prompts, the progress line overwritten in place
// by the dates of the written days, the summary below it and the next banner
// below the summary.
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "support/in_process.h"
#include "support/terminal_run.h"
#include "support/terminal_screen.h"

namespace {

using precipconv::testing::render_terminal;
using precipconv::testing::TempDir;
using precipconv::testing::TerminalRun;
using precipconv::testing::write_file;

// A NOAA file of July 1948 with three wet days, and a storm file whose only
// storm crosses midnight from 4 to 5 July 1948.
constexpr std::string_view noaa_july =
    "4 1948 7 1948 7\n8 948 7 4\n9 5 12\n9 6 3\n9 25 15\n8 948 7 5\n9 1 4\n9 25 4\n"
    "8 948 7 20\n9 14 7\n9 25 7\n10\n";
constexpr std::string_view storm_july = "K7 storm file, station 7\n48 7 423   4   4\n1\n2\n3\n4\n";

std::vector<std::string> banner_rows() {
  return {"",
          "Utility for Converting K7 Precip Files",
          "",
          R"(Returns File in "YYYY MM DD P1 P2 ... P24" Format)",
          "  where Pi = Hourly Precip in Hundreths of Inch",
          "",
          "Enter Input File Name or Blank Line to Quit"};
}

// From the input name to the two empty lines after the description.
std::vector<std::string> question_rows(const std::string& input, const std::string& type,
                                       const std::string& output, const std::string& description) {
  return {"? " + input,
          "",
          "Enter Input File Format Type:",
          "1 = K7 Version 1 Storm File",
          "2 = Earth Info. Format File",
          "3 = NOAA Release B/Condensed or Basic Sequential Format",
          "? " + type,
          "",
          "Enter Output File Name:",
          "? " + output,
          "",
          "Enter Output File Description:",
          "? " + description,
          "",
          ""};
}

void append(std::vector<std::string>& rows, const std::vector<std::string>& more) {
  rows.insert(rows.end(), more.begin(), more.end());
}

TEST(TerminalScreenTest, SessionOfTwoConversionsAsAPersonSeesIt) {
  TempDir dir;
  write_file("july.txt", noaa_july);
  write_file("storm.txt", storm_july);
  TerminalRun run(PRECIPCONV_BINARY);
  ASSERT_TRUE(run.started());
  std::size_t at = 0;
  for (const std::string_view keys : {"july.txt", "3", "july.out", "Station 7 NOAA", "storm.txt", "1", "storm.out",
                                      "Station 7 storms"}) {
    SCOPED_TRACE(keys);
    at = run.answer(keys, at);
    ASSERT_NE(at, std::string::npos);
  }
  ASSERT_NE(run.answer("", at), std::string::npos);
  EXPECT_EQ(run.finish(), 0);
  EXPECT_EQ(run.errors(), "");

  std::vector<std::string> expected = banner_rows();
  append(expected, question_rows("july.txt", "3", "july.out", "Station 7 NOAA"));
  // The period lines; the progress line overwrites the second empty line after
  // them, and only the date of the last written day is left on it.
  append(expected, {"starting year = 1948, month =  7", "  ending year = 1948, month =  7", "", "    19480720"});
  append(expected, {"", "File Conversion Complete", "Date Range = 19480701 to 19480731",
                    "Days with Positive Precip. =        3", "Days with Zero Precip. =      28",
                    "Days Missing from Input File =       0"});
  append(expected, banner_rows());
  append(expected, question_rows("storm.txt", "1", "storm.out", "Station 7 storms"));
  // No reader lines: the progress line is the second empty line itself.
  expected.back() = "    19480705";
  append(expected, {"", "File Conversion Complete", "Date Range = 19480704 to 19480705",
                    "Days with Positive Precip. =        2", "Days with Zero Precip. =       0",
                    "Days Missing from Input File =       0"});
  append(expected, banner_rows());
  // Enter alone at the last prompt: the stop shows on the row below it.
  append(expected, {"? ", "Stop - Program terminated.", ""});

  const auto screen = render_terminal(run.screen());
  EXPECT_EQ(screen.clears, 1u);
  EXPECT_FALSE(screen.drawn_before_first_clear);
  EXPECT_EQ(screen.unknown_bytes, "");
  for (std::size_t row = 0; row < expected.size() && row < screen.rows.size(); ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(screen.rows[row] + "|", expected[row] + "|");
  }
  EXPECT_EQ(screen.rows.size(), expected.size());
  // Every written day was shown, each date returning to the start of the line.
  for (const std::string_view date : {"19480704", "19480705", "19480720"})
    EXPECT_NE(run.screen().find("\r    " + std::string(date)), std::string::npos) << date;
}

}  // namespace
