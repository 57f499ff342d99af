// Day numbers, dates and date texts under the every-fourth-year leap rule.
#include "output/calendar.h"

#include <gtest/gtest.h>

#include <thread>

#include <string>


namespace precipconv {
namespace {

// The text is built from its size, with no need for a NUL, and the bar shows where it ends.
std::string text_of(const DateText& text) { return std::string(text.data(), text.size()) + "|"; }

struct Date {
  std::int16_t year;
  std::int16_t month;
  std::int16_t day;
};

TEST(DayNumber, ListedDatesAndTheYearConvention) {
  struct Row {
    Date date;
    std::int32_t expected;
  };
  // 4 July 1948 is 48 * 365 days, 12 leap days, 182 days from January to June and 4, which makes
  // 17718. A month outside 1 to 12 or a day outside 1 to 31 gives 0, the same number as 31
  // December 1899, so 0 alone does not tell the two apart.
  const Row rows[] = {
      {{1900, 1, 1}, 1},
      {{1900, 2, 29}, 60},  // 1900 is a leap year here
      {{1900, 3, 1}, 61},
      {{1900, 12, 31}, 366},
      {{1901, 1, 1}, 367},
      {{1948, 7, 4}, 17718},
      {{48, 7, 4}, 17718},     // below 1000: years from 1900
      {{0, 1, 1}, 1},          // year 0 is 1900
      {{105, 3, 9}, 38420},    // 9 March 2005
      {{2005, 3, 9}, 38420},
      {{2100, 2, 29}, 73110},  // century years are leap years too
      {{2100, 3, 1}, 73111},
      {{1900, 4, 31}, 122},    // the day is not checked against the month
      {{1900, 5, 1}, 122},
      {{1900, 2, 30}, 61},
      {{2898, 12, 31}, 364885},
      {{999, 1, 1}, 364886},   // 999 is read as 2899
      {{2899, 1, 1}, 364886},
      {{9999, 12, 31}, 2958525},
      {{1899, 12, 31}, 0},     // years before 1900 give 0 or less
      {{-1, 1, 1}, -364},      // negative years are below 1000 as well: 1899
      {{1948, 0, 1}, 0},
      {{1948, 13, 1}, 0},
      {{1948, 1, 0}, 0},
      {{1948, 1, 32}, 0},
      {{1948, -1, 1}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.date.year) + "-" + std::to_string(row.date.month) + "-" +
                 std::to_string(row.date.day));
    EXPECT_EQ(day_number(row.date.year, row.date.month, row.date.day), row.expected);
  }
}

// Dates in order and out of it, within a month, across months and years and
// outside the calendar: the kept month start gives day_number's numbers.
TEST(DayNumbers, GiveDayNumbersNumbersWhateverTheOrder) {
  // One object serves all 1170 combinations, so a month start kept from one date and wrongly used
  // for the next would show against day_number, which is asked afresh each time.
  DayNumbers numbers;
  // 1900 comes twice in a row and again at the end, and 0 is another way to write it. 999 and 1000
  // lie on either side of the limit below which years count from 1900.
  const std::int16_t years[] = {1900, 1900, 1901, 1899, 0, 99, 999, 1000, 2100, 9999, -32768, 32767, 1900};
  const std::int16_t months[] = {1, 2, 12, 0, 13, 2, 3, -1, 12};
  const std::int16_t days[] = {1, 2, 28, 29, 31, 0, 32, 15, -5, 30};
  for (const std::int16_t year : years)
    for (const std::int16_t month : months)
      for (const std::int16_t day : days) {
        SCOPED_TRACE(std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day));
        EXPECT_EQ(numbers.of(year, month, day), day_number(year, month, day));
      }
}

TEST(DaysInMonth, LeapRuleAndInvalidMonths) {
  struct Row {
    std::int16_t year;
    std::int16_t month;
    std::int16_t expected;
  };
  // An invalid month has 0 days. Year -4 is read as 1896, which divides by 4, so its February has
  // 29.
  const Row rows[] = {
      {1900, 2, 29}, {2000, 2, 29}, {48, 2, 29}, {2100, 2, 29}, {1901, 2, 28}, {1947, 2, 28},
      {1948, 1, 31}, {1948, 4, 30}, {1948, 12, 31}, {1948, 0, 0}, {1948, 13, 0}, {-4, 2, 29},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.year) + "-" + std::to_string(row.month));
    EXPECT_EQ(days_in_month(row.year, row.month), row.expected);
  }
}

TEST(DateFromDayNumber, EveryDateFrom1900To9999RoundTripsAndNumbersAreConsecutive) {
  std::int32_t expected_number = 0;
  int failures = 0;
  for (std::int16_t year = 1900; year <= 9999; ++year) {
    for (std::int16_t month = 1; month <= 12; ++month) {
      const std::int16_t length = days_in_month(year, month);
      for (std::int16_t day = 1; day <= length; ++day) {
        // The counter runs apart from the code under test, so a skipped or repeated number shows
        // at the first date it touches.
        ++expected_number;
        const std::int32_t n = day_number(year, month, day);
        Date back{0, 0, 0};
        date_from_day_number(n, back.year, back.month, back.day);
        if (n != expected_number || back.year != year || back.month != month || back.day != day) {
          // At most five failures are printed; the count after the loops still covers them all.
          if (++failures <= 5)
            ADD_FAILURE() << year << "-" << month << "-" << day << ": day number " << n << " (expected "
                          << expected_number << ") gives back " << back.year << "-" << back.month << "-"
                          << back.day;
        }
      }
    }
  }
  EXPECT_EQ(failures, 0);
  // 8100 years of 365 days and 2025 leap days make 2958525.
  EXPECT_EQ(expected_number, 2958525);
}

TEST(DateFromDayNumber, ListedNumbersAndNumbersThatAreNoDate) {
  struct Row {
    std::int32_t n;
    Date expected;
  };
  const Row rows[] = {
      {1, {1900, 1, 1}},        {60, {1900, 2, 29}},      {122, {1900, 5, 1}},
      {366, {1900, 12, 31}},    {367, {1901, 1, 1}},      {17718, {1948, 7, 4}},
      {364885, {2898, 12, 31}}, {364886, {2899, 1, 1}},   {2958525, {9999, 12, 31}},
      {0, {7, 8, 9}},           {-1, {7, 8, 9}},          {INT32_MIN, {7, 8, 9}},
      // Beyond the last year an int16 holds there is no date: outputs kept.
      {INT32_MAX, {7, 8, 9}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.n);
    // The odd starting date shows whether the outputs were written: for a number that is no date,
    // 7, 8 and 9 must still be there.
    Date date{7, 8, 9};
    date_from_day_number(row.n, date.year, date.month, date.day);
    EXPECT_EQ(date.year, row.expected.year);
    EXPECT_EQ(date.month, row.expected.month);
    EXPECT_EQ(date.day, row.expected.day);
  }
}

TEST(DateFromDayNumber, LastDayOfTheLargestInt16Year) {
  const std::int32_t n = day_number(32767, 12, 31);
  Date date{0, 0, 0};
  date_from_day_number(n, date.year, date.month, date.day);
  EXPECT_EQ(date.year, 32767);
  EXPECT_EQ(date.month, 12);
  EXPECT_EQ(date.day, 31);
  date = {7, 8, 9};
  // The next day would fall in year 32768, which an int16 cannot hold, so the outputs stay as they
  // were.
  date_from_day_number(n + 1, date.year, date.month, date.day);
  EXPECT_EQ(date.year, 7);
}

TEST(YmdText, FourDigitYearAndTwoDigitMonthAndDay) {
  struct Row {
    Date date;
    const char* expected;
  };
  // 999 becomes 2899 by the rule for years below 1000. Month and day are not checked, so 0, 0, 0
  // gives "19000000".
  const Row rows[] = {
      {{1948, 7, 4}, "19480704|"}, {{48, 7, 4}, "19480704|"},  {{2005, 3, 9}, "20050309|"},
      {{999, 12, 31}, "28991231|"}, {{0, 0, 0}, "19000000|"},  {{9999, 12, 31}, "99991231|"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.expected);
    EXPECT_EQ(text_of(ymd_text(row.date.year, row.date.month, row.date.day)), row.expected);
  }
}

TEST(DateText, RepeatsTheDateProducedLastForNumbersThatAreNoDate) {
  CalendarDate retained;
  // The calls share one retained date by reference, so each valid number changes what a later
  // invalid one repeats. The order of the checks below therefore matters: 0 gives "19000000" at
  // first and "19480704" after 17718.
  const auto session_date_text = [&retained](std::int32_t n) { return date_text(n, retained); };
  EXPECT_EQ(text_of(session_date_text(0)), "19000000|");
  EXPECT_EQ(text_of(session_date_text(1)), "19000101|");
  EXPECT_EQ(text_of(session_date_text(17718)), "19480704|");
  EXPECT_EQ(text_of(session_date_text(0)), "19480704|");
  EXPECT_EQ(text_of(session_date_text(-5)), "19480704|");
  EXPECT_EQ(text_of(session_date_text(364886)), "28990101|");
  EXPECT_EQ(text_of(session_date_text(2958525)), "99991231|");
  // Another retained date is its own.
  CalendarDate other;
  // A fresh retained date starts again at "19000000", untouched by the calls above.
  EXPECT_EQ(text_of(date_text(0, other)), "19000000|");
}

// The date texts are pure: a thread without any session may ask for them.
TEST(Calendar, DateTextsNeedNoSession) {
  std::string texts;
  // The thread is joined at once, so texts is complete and no longer shared when it is compared.
  std::thread([&texts] {
    CalendarDate retained;
    for (const std::int32_t n : {0, 17718, -1}) texts += text_of(date_text(n, retained));
    texts += text_of(ymd_text(12345, 1, 2));
  }).join();
  // -1 is no date and repeats the text of 17718. The year 12345 does not fit four digits and shows
  // as four asterisks, while month and day are still written.
  EXPECT_EQ(texts, "19000000|19480704|19480704|****0102|");
}

}  // namespace
}  // namespace precipconv
