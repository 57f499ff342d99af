// The daily writer's lane for days of whole hours against its general path:
// the same day records, progress lines, summary and retained date, day after
// day across the ends of months, years and leap days, after jumps, and at the
// edges of the hours and years the lane takes.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "output/calendar.h"
#include "output/daily_writer.h"
#include "output/whole_day.h"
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

struct Day {
  std::int32_t number;
  Hours hours;
};

Hours hours_with(std::initializer_list<std::pair<int, std::int32_t>> amounts) {
  Hours hours{};
  for (const auto& [hour, amount] : amounts) hours[static_cast<std::size_t>(hour - 1)] = amount;
  return hours;
}

// The console, the output file and the date text retained at the end.
std::string written_days(const std::vector<Day>& days, bool fast_lanes) {
  TempDir dir;
  ConsoleCapture screen({}, false, {}, fast_lanes);
  EXPECT_EQ(open_unit(output_unit, {file_name.data(), file_name.size()}, ExistenceRule::create_or_replace), 0);
  constexpr Hours dry{};
  daily_writer(0, 0, dry, WriterMode::start);
  for (const Day& d : days) daily_writer(output_unit, d.number, d.hours, WriterMode::add_day);
  daily_writer(0, 0, dry, WriterMode::finish);
  const DateText retained = date_text(0);
  close_unit(output_unit);
  return screen.output() + "\n--\n" + read_file(std::string(file_name)) + "\n--\n" +
         std::string(retained.begin(), retained.end());
}

TEST(WholeDayLane, GivesTheGeneralPathsBytesDayAfterDay) {
  std::vector<Day> days;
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
  constexpr std::int32_t limit = whole_hour_limit;
  constexpr std::int32_t int32_max = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t int32_min = std::numeric_limits<std::int32_t>::min();
  Hours all_at_limit{};
  all_at_limit.fill(limit);
  Hours all_below_limit{};
  all_below_limit.fill(-limit);
  const std::int32_t d = day_number(1950, 1, 1);
  const std::vector<Day> days = {
      {d, hours_with({{1, limit}})},
      {d + 1, hours_with({{1, limit + 1}})},
      {d + 2, hours_with({{1, -limit}, {2, limit}})},  // dry: the total is 0
      {d + 3, hours_with({{1, -5}, {24, 5}})},
      {d + 4, hours_with({{1, -1}})},
      {d + 5, hours_with({{3, 999}, {4, 1000}, {5, 12345}, {6, 65536}})},
      {d + 6, hours_with({{1, int32_max}, {2, int32_min}})},
      {d + 7, hours_with({{1, 1 << 24}, {2, 1}})},  // a total that real32 rounds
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
