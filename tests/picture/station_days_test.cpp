// The compact store of a conversion's days: growing to either side, days
// delivered twice, marks, a range visited in turn, and the days it leaves out.
#include "picture/station_days.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "output/calendar.h"

namespace precipconv {
namespace {

TEST(StationDays, TheLastDayOfTheCalendar) { EXPECT_EQ(last_calendar_day, day_number(9999, 12, 31)); }

TEST(StationDays, GrowsToBothSidesAndKeepsEveryDay) {
  StationDays days;
  // Forward from the middle, then backward past the start, then a jump ahead.
  for (std::int32_t day = 5000; day < 6000; ++day) days.add(day, static_cast<float>(day));
  for (std::int32_t day = 4999; day >= 1; --day) days.add(day, static_cast<float>(day));
  days.add(100000, 7);
  EXPECT_EQ(days.first_day(), 1);
  EXPECT_EQ(days.last_day(), 100000);
  for (std::int32_t day = 1; day < 6000; ++day) {
    const StoredDay stored = days.at(day);
    ASSERT_TRUE(stored.delivered) << day;
    ASSERT_EQ(stored.total, static_cast<float>(day)) << day;
    ASSERT_FALSE(stored.marked) << day;
  }
  EXPECT_FALSE(days.at(6000).delivered);
  EXPECT_FALSE(days.at(99999).delivered);
  EXPECT_EQ(days.at(100000).total, 7);
  EXPECT_FALSE(days.at(100001).delivered);
  EXPECT_FALSE(days.at(0).delivered);
}

TEST(StationDays, VisitsEachDayOfARangeAsAtGivesIt) {
  StationDays days;
  // Days at the edges of blocks of 4096, and a stretch of blocks none of whose
  // days came.
  for (const std::int32_t day : {4095, 4096, 8191, 8192, 30000, 30001}) days.add(day, static_cast<float>(day % 97));
  days.mark(30001);
  std::int32_t day = days.first_day();
  days.visit_days(days.first_day(), days.last_day(), [&](const StoredDay& stored) {
    const StoredDay expected = days.at(day);
    ASSERT_EQ(stored.delivered, expected.delivered) << day;
    ASSERT_EQ(stored.marked, expected.marked) << day;
    ASSERT_EQ(stored.total, expected.total) << day;
    ++day;
  });
  EXPECT_EQ(day, days.last_day() + 1);
  EXPECT_TRUE(days.at(30001).marked);
}

TEST(StationDays, LeavesOutDaysWithoutADateAfterTheCalendarOrWithoutANumber) {
  struct Row {
    std::int32_t day;
    float total;
  };
  const Row rows[] = {
      {0, 1},
      {-364, 1},
      {last_calendar_day + 1, 1},
      {std::numeric_limits<std::int32_t>::max(), 1},
      {std::numeric_limits<std::int32_t>::min(), 1},
      {17718, std::numeric_limits<float>::quiet_NaN()},
      {17718, std::numeric_limits<float>::infinity()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.day);
    StationDays days;
    days.mark(row.day);
    days.add(row.day, row.total);
    EXPECT_TRUE(days.empty());
    EXPECT_FALSE(days.at(row.day).delivered);
  }
  StationDays days;
  days.add(1, 3);
  days.add(last_calendar_day, 4);
  EXPECT_EQ(days.first_day(), 1);
  EXPECT_EQ(days.last_day(), last_calendar_day);
}

TEST(StationDays, AMarkBelongsToTheDeliveryNextToIt) {
  StationDays days;
  days.mark(10);  // before its day
  days.add(10, 5);
  days.add(11, 5);
  days.mark(11);  // after its day
  days.mark(12);  // a mark for a day that then is not delivered
  days.add(13, 5);
  days.mark(14);
  days.add(14, 5);
  days.add(14, 6);  // delivered again without a mark
  days.add(12, 0);  // long after its mark
  EXPECT_TRUE(days.at(10).marked);
  EXPECT_TRUE(days.at(11).marked);
  EXPECT_FALSE(days.at(12).marked);
  EXPECT_FALSE(days.at(13).marked);
  EXPECT_FALSE(days.at(14).marked);
  EXPECT_EQ(days.at(14).total, 6);
}

}  // namespace
}  // namespace precipconv
