// The CSV output: every calendar day a row with its status, amounts as exact
// decimal texts in each unit, and the wet rows of a converted file carrying
// the daily file's values.
#include "csv_output/csv_day_writer.h"
#include "csv_output/iso_dates.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "precipconv/dates.h"
#include "support/command_line_run.h"
#include "support/in_process.h"

namespace precipconv {
namespace {

using testing::read_file;
using testing::TempDir;

// Collects what a writer sends, in memory. Each write is appended, so a comparison with the whole
// text holds however the writer splits its output.
struct StringSink final : ByteSink {
  void write(std::span<const char> bytes) override { text.append(bytes.data(), bytes.size()); }
  std::string text;
};

using Hours = std::array<std::int32_t, 24>;

TEST(AmountText, IsExactInEveryUnit) {
  struct Row {
    std::int64_t hundredths;
    Units units;
    const char* text;
  };
  // One hundredth of an inch is 0.254 mm, so an amount in millimetres is the hundredths times 254,
  // with three decimals: -3 gives -762 thousandths, "-0.762", and 100 keeps its zeros as "25.400".
  // The last row is a day whose 24 hours all hold the lowest 32-bit value: -51539607552
  // hundredths, which a 32-bit total or a rounded floating-point product could not give exactly.
  const Row rows[] = {
      {0, Units::hundredths, "0"},       {-7, Units::hundredths, "-7"},     {5, Units::inches, "0.05"},
      {-5, Units::inches, "-0.05"},      {1234, Units::inches, "12.34"},    {1, Units::millimetres, "0.254"},
      {-3, Units::millimetres, "-0.762"}, {100, Units::millimetres, "25.400"},
      {std::int64_t{24} * std::numeric_limits<std::int32_t>::min(), Units::millimetres, "-13091060318.208"},
  };
  for (const Row& row : rows) {
    std::array<char, amount_text_room> text{};
    const std::size_t length = amount_text(row.hundredths, row.units, text.data());
    // The text is taken by the returned length, so the test does not rely on a terminating null.
    EXPECT_EQ(std::string(text.data(), length), row.text) << row.hundredths;
  }
}

TEST(CsvDayWriter, WritesEveryDayWithItsStatusAndTheStatedTotalsColumn) {
  StringSink out;
  CsvDayWriter writer(out, Units::inches, true);
  Hours wet{};
  wet[0] = 12;
  wet[23] = -2;
  const Hours dry{};
  Hours balanced{};
  balanced[3] = 5;
  balanced[4] = -5;  // a total of 0 is a dry day, as in the daily file
  // The first number equals the sum of the hours, 12 - 2 = 10; the second is the one expected in
  // the stated_total column, as 0.11 beside the total 0.10.
  const StatedTotal stated{10, 11};
  // The program's calendar has a 29 February in 1900, which the Gregorian calendar leaves out; the
  // row after it must be 1 March.
  const std::int32_t leap_day = day_of_date({1900, 2, 29});
  writer.take_day({leap_day, wet, 10.0f, &stated});
  // A first day and a count: one call gives the two rows 1900-03-01 and 1900-03-02.
  writer.take_missing(leap_day + 1, 2);
  writer.take_day({leap_day + 3, dry, 0.0f, nullptr});
  writer.take_day({leap_day + 4, balanced, 0.0f, nullptr});
  writer.finish();
  const std::string zeros_to_h23 = ",0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00";
  // One comma for each of the 24 hours and the total, all left empty, so that a missing day cannot
  // be read as a day of zeros.
  const std::string empty = ",,,,,,,,,,,,,,,,,,,,,,,,,";
  EXPECT_EQ(out.text,
            "date,h01,h02,h03,h04,h05,h06,h07,h08,h09,h10,h11,h12,h13,h14,h15,h16,h17,h18,h19,h20,h21,h22,h23,h24,"
            "total,status,stated_total\n"
            "1900-02-29,0.12" + zeros_to_h23 + ",-0.02,0.10,wet,0.11\n"
            "1900-03-01" + empty + ",missing,\n"
            "1900-03-02" + empty + ",missing,\n"
            "1900-03-03,0.00" + zeros_to_h23 + ",0.00,0.00,dry,\n"
            "1900-03-04,0.00,0.00,0.00,0.05,-0.05,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,"
            "0.00,0.00,0.00,0.00,0.00,0.00,0.00,dry,\n");
}

TEST(CsvDayWriter, ARecordWithoutDaysIsTheHeaderAlone) {
  StringSink out;
  CsvDayWriter writer(out, Units::hundredths, false);
  writer.finish();
  EXPECT_EQ(out.text, "date,h01,h02,h03,h04,h05,h06,h07,h08,h09,h10,h11,h12,h13,h14,h15,h16,h17,h18,h19,h20,h21,"
                      "h22,h23,h24,total,status\n");
}

// Stepped day by day, with jumps forward and back, the texts are those of the
// dates worked out anew, over month, year and leap-day ends.
TEST(IsoDates, StepAsTheCalendarDoes) {
  // One object serves all the numbers, because a text may be stepped on from the one before; a new
  // object for each day would leave that path untested.
  IsoDates dates;
  std::vector<std::int32_t> numbers;
  for (std::int32_t day = day_of_date({1899 + 1, 1, 1}); day < day_of_date({1906, 3, 5}); ++day) numbers.push_back(day);
  // A long jump forward, two single steps over 29 February 2100, a jump back, then the last day
  // that a four-digit year can hold.
  for (const std::int32_t jump : {day_of_date({2100, 2, 28}), day_of_date({2100, 2, 29}), day_of_date({2100, 3, 1}),
                                  day_of_date({1950, 1, 1}), day_of_date({9999, 12, 31})})
    numbers.push_back(jump);
  for (const std::int32_t number : numbers) {
    // Exactly the ten characters of YYYY-MM-DD, without room for a terminator; the snprintf buffer
    // below needs an eleventh for its own.
    std::array<char, 10> text{};
    dates.put(number, text.data());
    const Date date = date_of_day(number);
    char expected[11];
    std::snprintf(expected, sizeof expected, "%04d-%02d-%02d", date.year, date.month, date.day);
    ASSERT_EQ(std::string(text.data(), text.size()), expected) << number;
  }
}

// The wet rows of each example's CSV are the records of its daily file, and
// there is a row for every day from the first to the last.
TEST(CsvOutput, WetRowsCarryTheDailyFilesValuesAndNoDayIsLeftOut) {
  const std::filesystem::path examples = PRECIPCONV_EXAMPLES_DIR;
  for (const char* name : {"storm_type1", "earthinfo_type2", "noaa_type3"}) {
    SCOPED_TRACE(name);
    TempDir dir;
    const std::string input = (examples / (std::string(name) + ".txt")).string();
    ASSERT_EQ(testing::run_command_line_in_process({"-q", "-o", "out.day", input}).exit_status, 0);
    ASSERT_EQ(testing::run_command_line_in_process({"-q", "--format", "csv", "-o", "out.csv", input}).exit_status, 0);
    std::istringstream daily(read_file("out.day"));
    std::istringstream csv(read_file("out.csv"));
    std::string line;
    std::getline(daily, line);  // the description
    std::vector<std::string> daily_records;
    while (std::getline(daily, line)) daily_records.push_back(line.substr(0, line.size() - 1));  // without CR
    std::getline(csv, line);  // the header
    std::vector<std::string> wet_rows;
    // 0 stands for no row read yet, so the first row has no predecessor to follow.
    std::int32_t previous = 0;
    while (std::getline(csv, line)) {
      const Date date{std::stoi(line.substr(0, 4)), std::stoi(line.substr(5, 2)), std::stoi(line.substr(8, 2))};
      const std::int32_t day = day_of_date(date);
      if (previous != 0) {
        EXPECT_EQ(day, previous + 1) << line;
      }
      previous = day;
      // Dry and missing rows count for the day sequence above but have no record in the daily
      // file.
      if (line.find(",wet") == std::string::npos) continue;
      // Going through numbers drops the CSV's leading zeros: 1991-09-05 becomes "1991 9 5", as the
      // daily file writes it.
      std::string record = std::to_string(date.year) + " " + std::to_string(date.month) + " " + std::to_string(date.day);
      // Skips the ten characters of the date and the comma after them; the loop then stops after
      // 24 fields, before the total and the status.
      std::istringstream fields(line.substr(11));
      std::string field;
      for (int hour = 0; hour < 24 && std::getline(fields, field, ','); ++hour) record += " " + field;
      wet_rows.push_back(record);
    }
    // Compares whole lists of texts, so a wet day lost, added or out of order fails as well as a
    // differing digit.
    EXPECT_EQ(wet_rows, daily_records);
  }
}

}  // namespace
}  // namespace precipconv
