// The daily record writer: which days are written and counted, the progress
// line, the day records and the summary, byte for byte; its lane for days of
// whole hours against its general path.
#include "output/daily_writer.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "output/calendar.h"
#include "output/conversion_summary.h"
#include "output/day_delivery.h"
#include "output/output_session.h"
#include "output/whole_day.h"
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

// The writer and the delivery of one conversion, set up as a conversion
// sets them up; the summary at the end.
class WriterRun {
 public:
  explicit WriterRun(OutputSession& session)
      : session_(session), writer_(output_unit, session), days_(&writer_, {}) {}
  void add(std::int32_t day, const Hours& hours) { days_.deliver(day, hours); }
  void finish() { write_conversion_summary(days_.counts(), session_.retained_date); }

 private:
  OutputSession& session_;
  DailyTextWriter writer_;
  DayDelivery days_;
};

class DailyWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(open_unit(output_unit, {file_name.data(), file_name.size()}, ExistenceRule::create_or_replace), 0);
  }
  void TearDown() override {
    close_unit(output_unit);
  }

  void start(ConsoleCapture& capture) { run_.emplace(capture.session().output); }
  void start() { start(screen); }
  void add(std::int32_t day, const Hours& hours) { run_->add(day, hours); }
  void finish() { run_->finish(); }

  std::string written() {
    close_unit(output_unit);
    return read_file(std::string(file_name));
  }

  TempDir dir;
  ConsoleCapture screen;
  std::optional<WriterRun> run_;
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
    start(capture);
    for (const auto& [day, wet] : row.days) {
      add(day, wet ? wet_hours : dry_hours);
      CalendarDate scratch;
      if (wet && day > 0) expected += "\r    " + std::string(date_text(day, scratch).data(), 8);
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

// The writer's lane for days of whole hours against its general path: the
// same day records, progress lines, summary and retained date, day after day
// across the ends of months, years and leap days, after jumps, and at the
// edges of the hours and years the lane takes.
struct NumberedDay {
  std::int32_t number;
  Hours hours;
};

// The console, the output file and the date text retained at the end.
std::string written_days(const std::vector<NumberedDay>& days, bool fast_lanes) {
  TempDir dir;
  ConsoleCapture screen({}, false, {}, fast_lanes);
  EXPECT_EQ(open_unit(output_unit, {file_name.data(), file_name.size()}, ExistenceRule::create_or_replace), 0);
  {
    WriterRun run(screen.session().output);
    for (const NumberedDay& d : days) run.add(d.number, d.hours);
    run.finish();
  }
  const DateText retained = date_text(0, screen.session().output.retained_date);
  close_unit(output_unit);
  return screen.output() + "\n--\n" + read_file(std::string(file_name)) + "\n--\n" +
         std::string(retained.begin(), retained.end());
}

TEST(WholeDayLane, GivesTheGeneralPathsBytesDayAfterDay) {
  std::vector<NumberedDay> days;
  // From 30 December 1903 over the leap day of 1904 and two year ends, the
  // amounts changing from day to day, some days dry.
  const std::int32_t first = day_number(1903, 12, 30);
  for (std::int32_t i = 0; i < 800; ++i)
    days.push_back({first + i, hours_with({{1 + i % 24, (i * 37) % 1200}, {24, i % 3 == 0 ? 0 : i}})});
  // A jump forward and one back.
  days.push_back({day_number(1948, 7, 4), hours_with({{5, 12}})});
  days.push_back({day_number(1948, 7, 5), hours_with({{5, 13}})});
  days.push_back({day_number(1930, 2, 28), hours_with({{6, 1}})});
  days.push_back({day_number(1930, 3, 1), hours_with({{6, 2}})});
  EXPECT_EQ(written_days(days, true), written_days(days, false));
}

TEST(WholeDayLane, GivesTheGeneralPathsBytesAtTheEdgesOfItsHoursAndYears) {
  constexpr std::int32_t limit = moderate_hour_limit;
  constexpr std::int32_t exact = exact_hour_limit;
  constexpr std::int32_t int32_max = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t int32_min = std::numeric_limits<std::int32_t>::min();
  Hours all_at_limit{};
  all_at_limit.fill(limit);
  Hours all_below_limit{};
  all_below_limit.fill(-limit);
  const std::int32_t d = day_number(1950, 1, 1);
  const std::vector<NumberedDay> days = {
      {d, hours_with({{1, limit}})},
      {d + 1, hours_with({{1, limit + 1}})},
      {d + 2, hours_with({{1, -limit}, {2, limit}})},  // dry: the total is 0
      {d + 3, hours_with({{1, -5}, {24, 5}})},
      {d + 4, hours_with({{1, -1}})},
      {d + 5, hours_with({{3, 999}, {4, 1000}, {5, 12345}, {6, 65536}})},
      {d + 6, hours_with({{1, int32_max}, {2, int32_min}})},
      {d + 7, hours_with({{1, exact}, {2, 1}})},  // a total that real32 rounds
      {d + 11, hours_with({{1, -exact}, {2, limit + 1}, {3, 3}})},
      {d + 12, hours_with({{1, exact + 1}})},
      {d + 13, hours_with({{1, -exact - 1}, {5, 2}})},
      {d + 14, hours_with({{1, exact}, {2, 1}, {3, -exact}})},  // dry in real32, 1 in integers
      {d + 8, all_at_limit},
      {d + 9, all_below_limit},
      {d + 10, hours_with({{12, 7}})},
      // The last days a date text shows, and the first beyond it.
      {day_number(9999, 12, 30), hours_with({{1, 3}})},
      {day_number(9999, 12, 31), hours_with({{1, 4}})},
      {day_number(9999, 12, 31) + 1, hours_with({{1, 5}})},
      {day_number(9999, 12, 31) + 2, hours_with({{1, 6}})},
      {day_number(1901, 1, 1), hours_with({{1, 7}})},
  };
  EXPECT_EQ(written_days(days, true), written_days(days, false));
}

}  // namespace
}  // namespace precipconv
