// The daily record writer: which days are written and counted, the progress
// line, the day records and the summary, byte for byte.
#include "output/daily_writer.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "output/calendar.h"
#include "record_io/transfer.h"
#include "record_io/unit.h"
#include "support/console_capture.h"
#include "support/in_process.h"

namespace precipconv {
namespace {

using testing::ConsoleCapture;
using testing::read_file;
using testing::TempDir;

constexpr std::int16_t output_unit = 2;
constexpr std::string_view file_name = "daily.txt";

using Hours = std::array<std::int32_t, 24>;

constexpr Hours dry_hours{};

// Hours given as (hour, amount) pairs, every other hour 0.
Hours hours_with(std::initializer_list<std::pair<int, std::int32_t>> amounts) {
  Hours hours{};
  for (const auto& [hour, amount] : amounts) hours[static_cast<std::size_t>(hour - 1)] = amount;
  return hours;
}

const Hours wet_hours = hours_with({{1, 1}});

std::string summary(std::string_view first, std::string_view last, std::string_view positive, std::string_view zero,
                    std::string_view missing) {
  return "\r\n\r\nFile Conversion Complete\r\nDate Range = " + std::string(first) + " to " + std::string(last) +
         "\r\nDays with Positive Precip. = " + std::string(positive) + "\r\nDays with Zero Precip. =" +
         std::string(zero) + "\r\nDays Missing from Input File =" + std::string(missing);
}

class DailyWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(open_unit(output_unit, {file_name.data(), file_name.size()}, ExistenceRule::create_or_replace), 0);
  }
  void TearDown() override {
    close_unit(output_unit);
  }

  static void start() { daily_writer(0, 0, dry_hours, WriterMode::start); }
  static void add(std::int32_t day, const Hours& hours) {
    daily_writer(output_unit, day, hours, WriterMode::add_day);
  }
  static void finish() { daily_writer(0, 0, dry_hours, WriterMode::finish); }

  std::string written() {
    close_unit(output_unit);
    return read_file(std::string(file_name));
  }

  TempDir dir;
  ConsoleCapture screen;
};

TEST_F(DailyWriter, AMonthWithThreeWetDaysWritesThreeRecordsAndCountsTheRest) {
  start();
  for (std::int16_t d = 1; d <= 31; ++d) {
    Hours hours = dry_hours;
    if (d == 4) hours = hours_with({{15, 12}, {16, 5}});
    if (d == 9) hours = hours_with({{1, -3}});            // a negative total is written
    if (d == 20) hours = hours_with({{5, 5}, {6, -5}});   // adds up to 0: a dry day
    if (d == 31) hours = hours_with({{24, 100}});
    add(day_number(1948, 1, d), hours);
  }
  finish();
  EXPECT_EQ(written(),
            "1948 1 4 0 0 0 0 0 0 0 0 0 0 0 0 0 0 12 5 0 0 0 0 0 0 0 0\r\n"
            "1948 1 9 -3 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\r\n"
            "1948 1 31 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 100\r\n");
  EXPECT_EQ(screen.output(), "\r    19480104\r    19480109\r    19480131" +
                                 summary("19480101", "19480131", "       3", "      28", "       0"));
}

TEST_F(DailyWriter, AmountsEnterTheRecordAndTheTotalAsReal32) {
  start();
  add(day_number(2005, 3, 9), hours_with({{1, -2147483648}, {2, 1}, {24, 7}}));
  add(day_number(2005, 3, 10), hours_with({{3, 16777217}, {4, 2147483647}}));
  // 16777216 + 1 rounds back to 16777216 in real32: the total comes to 0.
  add(day_number(2005, 3, 11), hours_with({{1, 16777216}, {2, 1}, {3, -16777216}}));
  finish();
  EXPECT_EQ(written(),
            "2005 3 9 -2147483648 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 7\r\n"
            "2005 3 10 0 0 16777216 2147483648 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\r\n");
  EXPECT_EQ(screen.output(), "\r    20050309\r    20050310" +
                                 summary("20050309", "20050311", "       2", "       1", "       0"));
}

TEST_F(DailyWriter, AYearBeyond9999KeepsItsNumberInTheRecord) {
  start();
  add(day_number(12000, 1, 2), wet_hours);
  finish();
  EXPECT_EQ(written(), "12000 1 2 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\r\n");
}

TEST_F(DailyWriter, SummariesOfDeliveredDays) {
  struct Row {
    const char* name;
    std::vector<std::pair<std::int32_t, bool>> days;  // day number, wet
    std::string expected_summary;
  };
  const std::int32_t jan1 = day_number(1948, 1, 1);
  const std::int32_t jan31 = day_number(1948, 1, 31);
  const Row rows[] = {
      {"first and last day of January", {{jan1, false}, {jan31, false}},
       summary("19480101", "19480131", "       0", "       2", "      29")},
      {"a day delivered twice", {{jan1, true}, {jan1, false}},
       summary("19480101", "19480101", "       1", "       1", "      -1")},
      {"a span beyond the 16-bit counts", {{1, false}, {364885, false}},
       summary("19000101", "28981231", "       0", "       2", "  364883")},
      {"no date: nothing counted", {{0, true}, {-7, false}},
       summary("00000000", "00000000", "       0", "       0", "       0")},
      {"no day at all", {}, summary("00000000", "00000000", "       0", "       0", "       0")},
      {"numbers that are no date leave the range", {{0, true}, {jan1, false}, {-1, true}, {jan31, false}, {0, true}},
       summary("19480101", "19480131", "       0", "       2", "      29")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ConsoleCapture capture;  // a session of its own, with its own units
    ASSERT_EQ(open_unit(output_unit, {file_name.data(), file_name.size()}, ExistenceRule::create_or_replace), 0);
    // As in a conversion, a console line is open before the writer starts.
    write_free_form(console, {"reader"});
    std::string expected = "reader";
    start();
    for (const auto& [day, wet] : row.days) {
      add(day, wet ? wet_hours : dry_hours);
      if (wet && day > 0) expected += "\r    " + std::string(date_text(day).data(), 8);
    }
    finish();
    EXPECT_EQ(capture.output(), expected + row.expected_summary);
  }
}

TEST_F(DailyWriter, ASecondConversionReportsOnlyItsOwnDays) {
  start();
  add(day_number(1948, 7, 4), wet_hours);
  add(day_number(1948, 7, 5), dry_hours);
  finish();
  start();
  add(day_number(1950, 2, 1), dry_hours);
  finish();
  start();
  add(0, wet_hours);
  finish();
  EXPECT_EQ(screen.output(), "\r    19480704" + summary("19480704", "19480705", "       1", "       1", "       0") +
                                 summary("19500201", "19500201", "       0", "       1", "       0") +
                                 summary("00000000", "00000000", "       0", "       0", "       0"));
  EXPECT_EQ(written(), "1948 7 4 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\r\n");
}

TEST_F(DailyWriter, AConversionWithoutWetDaysWritesNothing) {
  start();
  add(day_number(1948, 7, 4), dry_hours);
  add(0, wet_hours);
  finish();
  EXPECT_EQ(written(), "");
}

}  // namespace
}  // namespace precipconv
