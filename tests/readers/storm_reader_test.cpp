// Whole type-1 conversions run in-process: cases too big for a fixture file
// (a series that reaches the year 9999) and a table of odd headers.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/conversion_texts.h"
#include "support/in_process.h"

namespace precipconv {
namespace {

using testing::description_line;
using testing::last_bytes;
using testing::one_pass;
using testing::read_file;
using testing::run_in_process;
using testing::stop_after;
using testing::stop_with_code;
using testing::TempDir;
using testing::write_file;


// From 1 January 1999 hour 1 (the latest start a two-digit year can give) to
// the end of 31 December 9999 there are 2922365 days of 24 hours.
constexpr long hours_to_end_of_9999 = 2922365L * 24;

std::string in_4_columns(long value) {
  const std::string digits = std::to_string(value);
  return std::string(digits.size() < 4 ? 4 - digits.size() : 0, ' ') + digits;
}

// A storm file that starts with one wet hour on 1 January 1999, then adds dry
// storms of 5000 hours (headers with year field 0, which never warn) up to
// `dry_hours`, and ends with a storm of `last_hours` whose first hour is wet.
std::string long_series(long dry_hours, int last_hours) {
  std::string file = "title\n99 1 1 1   1   1\n5\n";
  for (; dry_hours >= 5000; dry_hours -= 5000) file += "            5000\n";
  file += "            " + in_4_columns(dry_hours) + "\n";
  file += "           1" + in_4_columns(last_hours) + "\n9\n";
  return file;
}

TEST(StormReaderTest, SeriesMayEndOnTheLastShowableDay) {
  TempDir dir;
  // One wet hour, the dry storms, then the last storm at hour 23 of
  // 31 December 9999: the series ends there.
  write_file("in.txt", long_series(hours_to_end_of_9999 - 3, 1));
  const auto result = run_in_process(one_pass("1"));
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_NE(result.stdout_bytes.find("\r\nDate Range = 19990101 to 99991231\r\n"
                                     "Days with Positive Precip. =        2\r\n"
                                     "Days with Zero Precip. = 2922363\r\n"
                                     "Days Missing from Input File =       0\r\n"),
            std::string::npos)
      << last_bytes(result.stdout_bytes, 600);
  EXPECT_EQ(read_file("out.txt"), std::string(description_line) +
                                      "1999 1 1 5 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\r\n"
                                      "9999 12 31 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 9 0\r\n");
}

TEST(StormReaderTest, SeriesRunningPastTheYear9999IsBroken) {
  TempDir dir;
  // Hour 24 of 31 December 9999 is filled: the day is delivered, the next one
  // has no date.
  write_file("in.txt", long_series(hours_to_end_of_9999 - 3, 2));
  const auto result = run_in_process(one_pass("1"));
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_TRUE(result.stdout_bytes.ends_with("\r    99991231" + stop_with_code(2))) << last_bytes(result.stdout_bytes);
  EXPECT_EQ(read_file("out.txt"), std::string(description_line) +
                                      "1999 1 1 5 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\r\n"
                                      "9999 12 31 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 9 0\r\n");
}

// The first storm of a file, by its header and value records: how the
// conversion ends (the last console bytes) and what the output file holds
// after its description line.
struct FirstStormCase {
  const char* storm;
  std::string console_tail;
  const char* records;
};

constexpr const char* empty_summary =
    "\r\nDate Range = 00000000 to 00000000\r\nDays with Positive Precip. =        0\r\n"
    "Days with Zero Precip. =       0\r\nDays Missing from Input File =       0\r\n";
constexpr const char* one_dry_day =
    "\r\nDate Range = 19480704 to 19480704\r\nDays with Positive Precip. =        0\r\n"
    "Days with Zero Precip. =       1\r\nDays Missing from Input File =       0\r\n";

TEST(StormReaderTest, FirstStormHeaderEdges) {
  const std::string code_1 = stop_with_code(1);
  const std::string code_2 = stop_with_code(2);
  const FirstStormCase cases[] = {
      // Placing needs a date and an hour from 1 to 24.
      {"48 7 4-9   1   1\n5\n", code_1, ""},
      {"48 7 499   1   1\n5\n", code_1, ""},
      {"-9 7 4 5   1   1\n5\n", code_1, ""},  // 1891: before day 1
      {"48 0 4 5   1   1\n5\n", code_1, ""},
      {"48 732 5   1   1\n5\n", code_1, ""},
      // Undated and without hours: passed over, whatever its hour.
      {"-9 7 4 5   0   0\n", empty_summary, ""},
      {"4813 499   0-999\n", empty_summary, ""},
      // Placed; negative counts read nothing and add no hour.
      {"48 7 4 5-999   3\n", one_dry_day, ""},
      {"48 7 4 59999-999\n", one_dry_day, ""},
      {"48 7 4 5   09999\n", stop_after("Storm Duration too Long:        9999"), ""},
      // Value records that give no value or cannot be read.
      {"48 7 4 5   1   1\n3*\n", one_dry_day, ""},
      {"48 7 4 5   1   1\n2147483648\n", code_2, ""},
      {"48 7 4 5   1   1\n0*5\n", code_2, ""},
      {"48 7 4 5   1   1\n'7'\n", code_2, ""},
      {"48 7 4 5   1   1\n1.5\n", code_2, ""},
      {"48 7 4 5   2   2\n\n\n4\n\n5\n", "\r    19480704\r\n\r\nFile Conversion Complete\r\n",
       "1948 7 4 0 0 0 0 4 5 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\r\n"},
      {"48 7 4 5   1   1\n-2147483648, 3\n", "\r    19480704\r\n\r\nFile Conversion Complete\r\n",
       "1948 7 4 0 0 0 0 -2147483648 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\r\n"},
  };
  for (const FirstStormCase& c : cases) {
    SCOPED_TRACE(c.storm);
    TempDir dir;
    write_file("in.txt", std::string("title\n") + c.storm);
    const auto result = run_in_process(one_pass("1"));
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_NE(result.stdout_bytes.find(c.console_tail), std::string::npos) << result.stdout_bytes << "|";
    EXPECT_EQ(read_file("out.txt"), std::string(description_line) + c.records);
  }
}

}  // namespace
}  // namespace precipconv
