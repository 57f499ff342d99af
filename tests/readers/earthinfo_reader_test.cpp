// Whole type-2 conversions run in-process: tables of records that stop the
// conversion, of value texts and their hundredths, and the error code that
// lives from one conversion to the next but not from one program run to the next.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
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
using testing::stop_with_code;
using testing::TempDir;
using testing::write_file;

// Four leading fields of 8 columns in all: the date stands in columns 9 to 18,
// the first value field starts in column 20.
constexpr std::string_view lead = "a|b|c|d|";

// 25 value fields of "0.00", the third one replaced by `third` (which brings
// its own closing "|" characters), after the leading fields and the date.
std::string record(std::string_view date, std::string_view third = "0.00||", std::string_view leading = lead) {
  std::string line = std::string(leading) + std::string(date) + "|0.00||0.00||" + std::string(third);
  for (int field = 4; field <= 25; ++field) line += "0.00||";
  return line;
}

constexpr std::string_view wet_record = "a|b|c|d|07/04/1948|0.00||0.00||0.00||0.00||0.12||0.00||0.00||0.00||"
                                        "0.00||0.00||0.00||0.00||0.00||0.00||0.00||0.00||0.00||0.00||0.00||0.00||"
                                        "0.00||0.00||0.00||0.00||0.12||";
constexpr std::string_view wet_day = "1948 7 4 0 0 0 0 12 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\r\n";

struct StopCase {
  const char* why;
  std::string line;
  int code;
};

// The line that follows one good record; the good day stays in the file.
TEST(EarthInfoReaderTest, LinesThatStopTheConversion) {
  const std::string x240(240, 'x');
  const std::string x89(89, 'x');
  const StopCase cases[] = {
      {"no bar", "hello", 1},
      {"a tab is no blank", "\t", 1},
      {"three bars", "a|b|c 07/04/1948|0.12", 1},
      {"letters in the date", record("07/04/19A8"), 6},
      {"a point in the year", record("07/04/19.8"), 6},
      {"month 0", record("00/04/1948"), 6},
      {"month 13", record("13/04/1948"), 6},
      {"day 0", record("07/00/1948"), 6},
      {"day 32", record("07/32/1948"), 6},
      {"a year before 1900", record("12/31/1899"), 6},
      {"a blank date", record("          "), 6},
      {"the line ends at the fourth bar", "a|b|c|d|", 6},
      {"fourth bar in column 247: the date would pass column 256", "a|b|c|" + x240 + "|07/04/1948|", 6},
      {"fourth bar in column 246: no column is left for values", "a|b|c|" + x240.substr(1) + "|07/04/1948|", 2},
      {"11 characters", record("07/04/1948", "00000000.12||"), 2},
      {"not a number", record("07/04/1948", "abc||"), 2},
      {"a lone point", record("07/04/1948", ".||"), 2},
      {"a lone minus", record("07/04/1948", "-||"), 2},
      {"a lone plus", record("07/04/1948", "+||"), 2},
      {"an exponent without digits before it", record("07/04/1948", "E5||"), 2},
      {"two points", record("07/04/1948", "1.2.3||"), 2},
      {"a flag inside the value field", record("07/04/1948", "0.12T||"), 2},
      {"beyond real32", record("07/04/1948", "3.5E38||"), 2},
      {"hundredths beyond int32", record("07/04/1948", "21474838||"), 2},
      {"hundredths below int32", record("07/04/1948", "-21474838||"), 2},
      {"a flag after the value", record("07/04/1948", "0.12|T|"), 7},
      {"a blank after the value", record("07/04/1948", "0.12| |"), 7},
      {"the last value field is not closed", record("07/04/1948").substr(0, 19 + 25 * 6 - 2), 2},
      {"the second bar of the last field is missing", record("07/04/1948").substr(0, 19 + 25 * 6 - 1), 7},
      // 96 leading columns put the "|" closing the 25th field in column 256,
      // 97 in column 257: the line buffer ends first.
      {"the second bar would be in column 257", record("07/04/1948", "0.00||", "a|b|c|" + x89 + "|"), 7},
      {"the closing bar would be in column 257", record("07/04/1948", "0.00||", "a|b|c|x" + x89 + "|"), 2},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.why);
    TempDir dir;
    write_file("in.txt", std::string(wet_record) + "\n" + c.line + "\n");
    const auto result = run_in_process(one_pass("2"));
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_TRUE(result.stdout_bytes.ends_with("\r    19480704" + stop_with_code(c.code)))
        << last_bytes(result.stdout_bytes);
    EXPECT_EQ(read_file("out.txt"), std::string(description_line) + std::string(wet_day));
  }
}

struct ValueCase {
  const char* text;
  std::int32_t hundredths;
};

// Each text as the first hour of a record whose stated total is 0: the warning
// shows the exact hundredths.
TEST(EarthInfoReaderTest, ValueTextsGiveHundredths) {
  const ValueCase cases[] = {
      {"0.29", 29},
      {"32.01", 3200},  // real32 32.0099983: the allowance of 0.0001 does not reach 3201
      {"1 2", 1200},    // blanks and tabs in a field are ignored
      {"\t0.5", 50},
      {"2.5E-1", 25},
      {"1e1", 1000},
      {"1.5+1", 1500},
      {"+.07", 7},
      {"-0.011", -1},  // truncated toward zero
      {"1234567.89", 123456787},
      {"21474836", 2147483600},
      {"-21474836", -2147483599},
      {"-0.009", 0},
      {"   ", 0},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.text);
    TempDir dir;
    std::string line = std::string(lead) + "07/04/1948|" + c.text + "||";
    for (int field = 2; field <= 25; ++field) line += "||";
    write_file("in.txt", line + "\r\n");
    const auto result = run_in_process(one_pass("2"));
    EXPECT_EQ(result.exit_status, 0);
    char warning[96];
    std::snprintf(warning, sizeof warning, "\r\nIncorrect Total Precip: 19480704%11d%12d\r\n",
                  static_cast<int>(c.hundredths), 0);
    if (c.hundredths != 0) {
      EXPECT_NE(result.stdout_bytes.find(warning), std::string::npos) << last_bytes(result.stdout_bytes, 900);
    } else {
      EXPECT_EQ(result.stdout_bytes.find("Incorrect"), std::string::npos) << last_bytes(result.stdout_bytes, 900);
    }
  }
}

TEST(EarthInfoReaderTest, HundredthsBeyondInt32StopBeforeTheFieldsTraceLine) {
  TempDir dir;
  write_file("in.txt", record("07/04/1948", "1E30||") + "\n");
  const auto result = run_in_process(one_pass("-2"));
  EXPECT_EQ(result.exit_status, 0);
  const std::string trace =
      "\r\n07/04/1948"
      "\r\n          1          20          230.00         0.000000E+00           0"
      "\r\n          2          26          290.00         0.000000E+00           0";
  EXPECT_TRUE(result.stdout_bytes.ends_with(trace + stop_with_code(2))) << last_bytes(result.stdout_bytes);
}

// A file that cannot be read from its start.
constexpr std::string_view unreadable = "/proc/self/mem";

TEST(EarthInfoReaderTest, ReadFailureShowsTheStageOfTheRunsLastRecord) {
  {
    TempDir dir;
    write_file("blank.txt", "\n   \n");
    // Blank lines convert no record: still 0 in the next conversion.
    const auto result = run_in_process("blank.txt\n2\nout1.txt\nx\n" + std::string(unreadable) + "\n2\nout2.txt\nx\n");
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_TRUE(result.stdout_bytes.ends_with(stop_with_code(0))) << last_bytes(result.stdout_bytes);
  }
  {
    TempDir dir;
    write_file("in.txt", std::string(wet_record) + "\n");
    const auto result = run_in_process("in.txt\n2\nout1.txt\nx\n" + std::string(unreadable) + "\n2\nout2.txt\nx\n");
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_TRUE(result.stdout_bytes.ends_with(stop_with_code(4))) << last_bytes(result.stdout_bytes);
  }
  {
    // A new program run starts again at 0.
    TempDir dir;
    const auto result = run_in_process(std::string(unreadable) + "\n2\nout.txt\nx\n");
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_TRUE(result.stdout_bytes.ends_with(stop_with_code(0))) << last_bytes(result.stdout_bytes);
  }
}

}  // namespace
}  // namespace precipconv
