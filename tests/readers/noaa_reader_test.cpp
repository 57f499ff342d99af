// The type-3 reader called directly: what the end-to-end cases cannot show.
#include "readers/noaa_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "output/calendar.h"
#include "output/conversion_summary.h"
#include "output/daily_writer.h"
#include "output/output_session.h"
#include "record_io/unit.h"
#include "support/console_capture.h"
#include "support/conversion_texts.h"
#include "support/in_process.h"

namespace precipconv {
namespace {

using testing::ConsoleCapture;
using testing::name_of;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

constexpr std::int16_t input_unit = 1;
constexpr std::int16_t output_unit = 2;
constexpr std::int16_t other_unit = 3;

class NoaaReader : public ::testing::Test {
 protected:
  // Converts `input` (in.txt) into out.txt as one pass of the dialogue does.
  void convert(std::string_view input) {
    write_file("in.txt", input);
    ASSERT_EQ(open_unit(input_unit, name_of("in.txt"), ExistenceRule::must_exist), 0);
    ASSERT_EQ(open_unit(output_unit, name_of("out.txt"), ExistenceRule::create_or_replace), 0);
    DailyTextWriter writer(output_unit, console_.session().output);
    DaySink* const sinks[] = {&writer};
    DayDelivery days(sinks);
    ReaderSession notes;
    ReaderContext context{input_unit, 0, days, notes, console_.session().output.retained_date};
    noaa_reader(context);
    counts_ = days.counts();
    close_unit(output_unit);
  }

  DayCounts counts_;
  TempDir dir_;
  ConsoleCapture console_;
};

// The reader closes the input unit before it returns, on every path: the file
// can then be opened again on another unit.
TEST_F(NoaaReader, ClosesTheInputOnEveryPath) {
  struct Row {
    const char* path;
    const char* input;
  };
  const Row rows[] = {
      {"end record", "4 1948 7 1948 7\n10\n"},
      {"end of file", "4 1948 7 1948 7\n8 948 7 4\n9 1 1\n9 25 0\n"},
      {"empty file", ""},
      {"unreadable record code", "4 1948 7 1948 7\nx\n"},
      {"bad period", "4 1948 13 1948 12\n"},
      {"day record before the period", "8 948 7 4\n9 1 1\n9 25 0\n"},
      {"bad hour", "4 1948 7 1948 7\n8 948 7 4\n9 30 1\n"},
      {"end of file inside a day", "4 1948 7 1948 7\n8 948 7 4\n9 1 1\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    convert(row.input);
    EXPECT_EQ(open_unit(other_unit, name_of("in.txt"), ExistenceRule::must_exist), 0);
    close_unit(other_unit);
  }
}

// The output record of a day wet only in hour 24.
std::string wet_at_hour_24(const std::string& date, const std::string& amount) {
  std::string record = date;
  for (int hour = 1; hour < 24; ++hour) record += " 0";
  return record + " " + amount + "\r\n";
}

// A file of many period blocks, one month each, whose last day is wet: every
// block's wet day is written, none is lost at the next period record, and each
// of the 3653 days of the ten years is delivered once.
TEST_F(NoaaReader, ManyPeriodBlocksKeepEveryWetDay) {
  std::string input;
  std::string expected_records;
  for (std::int16_t year = 1948; year < 1958; ++year) {
    for (std::int16_t month = 1; month <= 12; ++month) {
      const std::string y = std::to_string(year);
      const std::string m = std::to_string(month);
      const std::string d = std::to_string(days_in_month(year, month));
      input += "4 " + y + " " + m + " " + y + " " + m + "\n";
      input += "8 " + std::to_string(year - 1000) + " " + m + " " + d + "\n9 24 " + m + "\n9 25 0\n";
      expected_records += wet_at_hour_24(y + " " + m + " " + d, m);
    }
  }
  convert(input);
  // No description line here: the reader's records are the whole file.
  EXPECT_EQ(read_file("out.txt"), expected_records);

  write_conversion_summary(counts_, console_.session().output.retained_date);
  const std::string console_bytes = console_.output();
  EXPECT_NE(console_bytes.find("Date Range = 19480101 to 19571231\r\n"
                               "Days with Positive Precip. =      120\r\n"
                               "Days with Zero Precip. =    3533\r\n"
                               "Days Missing from Input File =       0"),
            std::string::npos)
      << console_bytes.substr(console_bytes.size() > 300 ? console_bytes.size() - 300 : 0);
}

}  // namespace
}  // namespace precipconv
