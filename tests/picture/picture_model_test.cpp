// The picture's model: which row and cell a day falls in, its colour class,
// missing and marked days, month rows for short records, decade rows beyond
// 150 years, the row totals with their days present, and the legend's steps.
#include "picture/picture_model.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "output/calendar.h"

namespace precipconv {
namespace {

struct Date {
  std::int16_t year;
  std::int16_t month;
  std::int16_t day;
};

std::string text_of(const Date& date) {
  return std::to_string(date.year) + "-" + std::to_string(date.month) + "-" + std::to_string(date.day);
}

std::int32_t number_of(const Date& date) { return day_number(date.year, date.month, date.day); }

// A record of two wet days, its first and its last.
StationDays first_and_last(const Date& first, const Date& last) {
  StationDays days;
  days.add(number_of(first), 1);
  days.add(number_of(last), 1);
  return days;
}

struct FoundCell {
  std::size_t row;
  PictureCell cell;
};

// The cell of a date: the row of its month, year or decade, and the column of
// its day (of the month in month rows, of the year otherwise).
std::optional<FoundCell> cell_of(const PictureModel& model, const Date& date) {
  std::vector<PictureCell> cells;
  for (std::size_t row = 0; row < model.rows().size(); ++row) {
    const PictureRow& r = model.rows()[row];
    if (date.year < r.first_year || date.year >= r.first_year + model.years_per_row()) continue;
    if (model.by_month() && date.month != r.month) continue;
    const std::int16_t column = model.by_month() ? static_cast<std::int16_t>(date.day - 1) : column_of(date.month, date.day);
    model.cells_of_row(row, cells);
    for (const PictureCell& cell : cells) {
      if (cell.column == column) return FoundCell{row, cell};
    }
  }
  return std::nullopt;
}

TEST(PictureModel, ClassOfADaysTotal) {
  struct Row {
    double hundredths;
    CellClass expected;
  };
  const Row rows[] = {
      {0, CellClass::dry},       {-0.0, CellClass::dry},      {0.5, CellClass::wet1}, {1, CellClass::wet1},
      {9, CellClass::wet1},      {9.99, CellClass::wet1},     {10, CellClass::wet2},  {24, CellClass::wet2},
      {25, CellClass::wet3},     {49, CellClass::wet3},       {50, CellClass::wet4},  {99, CellClass::wet4},
      {100, CellClass::wet5},    {199, CellClass::wet5},      {200, CellClass::wet6}, {1e9, CellClass::wet6},
      {-1, CellClass::negative}, {-1e9, CellClass::negative},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.hundredths);
    EXPECT_EQ(class_of_total(row.hundredths), row.expected);
  }
}

TEST(PictureModel, LegendStepsInHundredths) {
  struct Row {
    CellClass cell_class;
    double from;
    double to;
    std::string_view name;
  };
  const Row expected[] = {
      {CellClass::dry, 0, 0, "dry"},        {CellClass::wet1, 1, 9, "wet1"},      {CellClass::wet2, 10, 24, "wet2"},
      {CellClass::wet3, 25, 49, "wet3"},    {CellClass::wet4, 50, 99, "wet4"},    {CellClass::wet5, 100, 199, "wet5"},
      {CellClass::wet6, 200, 0, "wet6"},
  };
  const auto steps = colour_steps();
  ASSERT_EQ(steps.size(), std::size(expected));
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(steps[i].cell_class, expected[i].cell_class);
    EXPECT_DOUBLE_EQ(steps[i].from_hundredths, expected[i].from);
    EXPECT_DOUBLE_EQ(steps[i].to_hundredths, expected[i].to);
    EXPECT_EQ(class_name(steps[i].cell_class), expected[i].name);
  }
  EXPECT_EQ(class_name(CellClass::missing), "missing");
  EXPECT_EQ(class_name(CellClass::negative), "negative");
}

TEST(PictureModel, ColumnsFollowALeapYearSoMonthsLineUp) {
  struct Row {
    std::int16_t month;
    std::int16_t day;
    std::int16_t column;
  };
  const Row rows[] = {{1, 1, 0},  {1, 31, 30},  {2, 1, 31},   {2, 28, 58},   {2, 29, 59},
                      {3, 1, 60}, {6, 10, 161}, {12, 1, 335}, {12, 31, 365}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.month) + "-" + std::to_string(row.day));
    EXPECT_EQ(column_of(row.month, row.day), row.column);
  }
}

// Days out of order and twice, marks given before and after their day, in
// the month rows of a record of four months.
TEST(PictureModel, CellsOfDeliveredMissingAndMarkedDays) {
  StationDays days;
  days.add(number_of({1996, 1, 2}), 30);
  days.add(number_of({1996, 1, 2}), 0);  // delivered again: the last total counts
  days.add(number_of({1996, 1, 1}), 250);
  days.add(number_of({1995, 12, 30}), 5);  // before every other day
  days.mark(number_of({1996, 1, 5}));      // a warning before its day
  days.add(number_of({1996, 1, 5}), 60);
  days.add(number_of({1996, 1, 6}), 100);
  days.mark(number_of({1996, 1, 6}));  // a warning after its day
  days.mark(number_of({1996, 1, 7}));
  days.add(number_of({1996, 1, 7}), 20);
  days.add(number_of({1996, 1, 7}), 10);  // delivered again without a warning
  days.add(number_of({1996, 3, 1}), 0);
  const PictureModel model(days);

  struct Row {
    Date date;
    bool has_cell;
    std::size_t row;
    std::int16_t column;
    CellClass cell_class;
    bool marked;
  };
  const Row rows[] = {
      {{1995, 12, 29}, false, 0, 0, CellClass::dry, false},  // before the first day
      {{1995, 12, 30}, true, 0, 29, CellClass::wet1, false},
      {{1995, 12, 31}, true, 0, 30, CellClass::missing, false},
      {{1996, 1, 1}, true, 1, 0, CellClass::wet6, false},
      {{1996, 1, 2}, true, 1, 1, CellClass::dry, false},
      {{1996, 1, 3}, true, 1, 2, CellClass::missing, false},
      {{1996, 1, 5}, true, 1, 4, CellClass::wet4, true},
      {{1996, 1, 6}, true, 1, 5, CellClass::wet5, true},
      {{1996, 1, 7}, true, 1, 6, CellClass::wet2, false},
      {{1996, 2, 29}, true, 2, 28, CellClass::missing, false},
      {{1996, 3, 1}, true, 3, 0, CellClass::dry, false},
      {{1996, 3, 2}, false, 0, 0, CellClass::dry, false},  // after the last day
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(text_of(row.date));
    const std::optional<FoundCell> found = cell_of(model, row.date);
    ASSERT_EQ(found.has_value(), row.has_cell);
    if (!found) continue;
    EXPECT_EQ(found->row, row.row);
    EXPECT_EQ(found->cell.column, row.column);
    EXPECT_EQ(found->cell.month, row.date.month);
    EXPECT_EQ(found->cell.day_of_month, row.date.day);
    EXPECT_EQ(found->cell.cell_class, row.cell_class);
    EXPECT_EQ(found->cell.marked, row.marked);
    EXPECT_EQ(found->cell.columns, 1);
  }

  ASSERT_TRUE(model.by_month());
  EXPECT_EQ(model.columns(), 31);
  struct MonthRow {
    std::int16_t year;
    std::int8_t month;
    double total;
    std::int32_t days_present;
    std::int32_t days_in_row;
  };
  const MonthRow months[] = {
      {1995, 12, 5, 1, 31}, {1996, 1, 250 + 0 + 60 + 100 + 10, 5, 31}, {1996, 2, 0, 0, 29}, {1996, 3, 0, 1, 31}};
  ASSERT_EQ(model.rows().size(), std::size(months));
  for (std::size_t i = 0; i < std::size(months); ++i) {
    SCOPED_TRACE(i);
    const PictureRow& row = model.rows()[i];
    EXPECT_EQ(row.first_year, months[i].year);
    EXPECT_EQ(row.month, months[i].month);
    EXPECT_DOUBLE_EQ(row.total, months[i].total);
    EXPECT_EQ(row.days_present, months[i].days_present);
    EXPECT_EQ(row.days_in_row, months[i].days_in_row);
  }
  EXPECT_FALSE(model.rows()[2].has_data());
  EXPECT_DOUBLE_EQ(model.largest_row_total(), 420);
  EXPECT_TRUE(model.has_marks());
  EXPECT_FALSE(model.has_negative_days());
  EXPECT_TRUE(model.has_incomplete_rows());
}

// No column is left empty inside a row: a common year's 28 February covers
// the column of 29 February.
TEST(PictureModel, TheCellOf28FebruaryOfACommonYearCoversTheColumnOf29) {
  StationDays days;
  for (std::int32_t day = number_of({1995, 1, 1}); day <= number_of({1997, 12, 31}); ++day) days.add(day, 0);
  const PictureModel model(days);
  ASSERT_EQ(model.row_span(), RowSpan::year);
  struct Row {
    Date date;
    std::int16_t column;
    std::int8_t columns;
  };
  const Row rows[] = {
      {{1995, 2, 27}, 57, 1}, {{1995, 2, 28}, 58, 2}, {{1995, 3, 1}, 60, 1}, {{1996, 2, 28}, 58, 1},
      {{1996, 2, 29}, 59, 1}, {{1996, 3, 1}, 60, 1},  {{1997, 2, 28}, 58, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(text_of(row.date));
    const std::optional<FoundCell> found = cell_of(model, row.date);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->cell.column, row.column);
    EXPECT_EQ(found->cell.columns, row.columns);
    EXPECT_EQ(found->cell.day_of_month, row.date.day);
  }
  std::vector<PictureCell> cells;
  model.cells_of_row(0, cells);
  EXPECT_EQ(cells.size(), 365U);
}

TEST(PictureModel, RecordsOfUpTo24MonthsAreDrawnByMonth) {
  struct Row {
    Date first;
    Date last;
    RowSpan span;
    std::size_t rows;
  };
  const Row rows[] = {
      {{1994, 6, 10}, {1994, 6, 30}, RowSpan::month, 1},  {{1994, 12, 31}, {1995, 1, 1}, RowSpan::month, 2},
      {{1994, 1, 1}, {1995, 12, 31}, RowSpan::month, 24}, {{1994, 1, 31}, {1996, 1, 1}, RowSpan::year, 3},
      {{1994, 6, 10}, {1996, 5, 1}, RowSpan::month, 24},  {{1994, 6, 10}, {1996, 6, 1}, RowSpan::year, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(text_of(row.first) + " to " + text_of(row.last));
    const StationDays days = first_and_last(row.first, row.last);
    const PictureModel model(days);
    EXPECT_EQ(model.row_span(), row.span);
    EXPECT_EQ(model.rows().size(), row.rows);
    EXPECT_EQ(model.rows().front().first_year, row.first.year);
    EXPECT_EQ(model.rows().front().month, row.span == RowSpan::month ? row.first.month : 0);
  }
}

// A year row's total counts the year's days present against the days of the
// calendar year, so that neither a year without data nor a part of a year
// reads as a whole year.
TEST(PictureModel, YearTotalsSayHowManyOfTheirDaysArePresent) {
  // 31 December 1990 alone, 1991 whole, 1992 without data, 1993 from May on,
  // 1994 whole; each day 2 hundredths.
  StationDays days;
  for (std::int32_t day = number_of({1990, 12, 31}); day <= number_of({1994, 12, 31}); ++day) {
    if (day >= number_of({1992, 1, 1}) && day < number_of({1993, 5, 1})) continue;
    days.add(day, 2);
  }
  const PictureModel model(days);
  ASSERT_EQ(model.row_span(), RowSpan::year);
  struct Row {
    std::int16_t year;
    std::int32_t days_present;
    std::int32_t days_in_row;
    bool complete;
  };
  const Row rows[] = {{1990, 1, 365, false}, {1991, 365, 365, true}, {1992, 0, 366, false},
                      {1993, 245, 365, false}, {1994, 365, 365, true}};
  ASSERT_EQ(model.rows().size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].year);
    const PictureRow& row = model.rows()[i];
    EXPECT_EQ(row.first_year, rows[i].year);
    EXPECT_EQ(row.days_present, rows[i].days_present);
    EXPECT_EQ(row.days_in_row, rows[i].days_in_row);
    EXPECT_EQ(row.complete(), rows[i].complete);
    EXPECT_EQ(row.has_data(), rows[i].days_present > 0);
    EXPECT_DOUBLE_EQ(row.total, 2.0 * rows[i].days_present);
  }
  EXPECT_DOUBLE_EQ(model.largest_row_total(), 730);
  EXPECT_TRUE(model.has_incomplete_rows());
}

TEST(PictureModel, OneRowPerDecadeBeyond150Years) {
  struct Row {
    Date first;
    Date last;
    std::int32_t years;
    bool by_decade;
    std::size_t rows;
    std::int16_t first_row_year;
  };
  const Row rows[] = {
      {{1994, 6, 10}, {1994, 6, 30}, 1, false, 1, 1994},     {{1900, 1, 1}, {2049, 12, 31}, 150, false, 150, 1900},
      {{1900, 1, 1}, {2050, 1, 1}, 151, true, 16, 1900},     {{1905, 6, 1}, {2055, 1, 1}, 151, true, 16, 1900},
      {{1900, 1, 1}, {9999, 12, 31}, 8100, true, 810, 1900},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(text_of(row.first) + " to " + text_of(row.last));
    const StationDays days = first_and_last(row.first, row.last);
    const PictureModel model(days);
    EXPECT_EQ(model.years(), row.years);
    EXPECT_EQ(model.by_decade(), row.by_decade);
    EXPECT_EQ(model.years_per_row(), row.by_decade ? 10 : 1);
    ASSERT_EQ(model.rows().size(), row.rows);
    EXPECT_EQ(model.rows().front().first_year, row.first_row_year);
    EXPECT_EQ(model.rows().back().first_year, row.last.year - (row.by_decade ? row.last.year % 10 : 0));
  }
}

// A decade row's cell stands for one day of the year in the decade's years:
// the mean of the delivered ones, missing only when none was delivered.
TEST(PictureModel, DecadeCellsFromTheDaysOfTheDecade) {
  // Every day of 1900 to 2099 is dry, but: 3 March of the 1990s has 10 to
  // 100, 4 March 1993 has 200, 5 March of the 1980s and 6 March 1985 are
  // missing, 7 March 1987 is marked.
  StationDays days;
  for (std::int32_t day = number_of({1900, 1, 1}); day <= number_of({2099, 12, 31}); ++day) {
    std::int16_t year = 0;
    std::int16_t month = 0;
    std::int16_t day_of_month = 0;
    date_from_day_number(day, year, month, day_of_month);
    const bool march = month == 3;
    if ((year / 10 == 198 && march && day_of_month == 5) || (year == 1985 && march && day_of_month == 6)) continue;
    float total = 0;
    if (year / 10 == 199 && march && day_of_month == 3) total = static_cast<float>(year - 1989) * 10;
    if (year == 1993 && march && day_of_month == 4) total = 200;
    if (year == 1987 && march && day_of_month == 7) days.mark(day);
    days.add(day, total);
  }
  const PictureModel model(days);
  ASSERT_TRUE(model.by_decade());
  ASSERT_EQ(model.rows().size(), 20U);

  struct Row {
    Date date;  // any year of the decade
    CellClass cell_class;
    bool marked;
  };
  const Row rows[] = {
      {{1990, 3, 3}, CellClass::wet4, false},  // mean of 10 to 100: 55
      {{1990, 3, 4}, CellClass::wet2, false},  // 200 in one year of ten: 20
      {{1990, 3, 5}, CellClass::dry, false},
      {{1980, 3, 5}, CellClass::missing, false},  // no year of the decade delivered
      {{1980, 3, 6}, CellClass::dry, false},      // one year missing, the others dry
      {{1980, 3, 7}, CellClass::dry, true},
      {{1980, 2, 29}, CellClass::dry, false},  // the leap years of the decade
      {{1900, 1, 1}, CellClass::dry, false},
      {{2099, 12, 31}, CellClass::dry, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(text_of(row.date));
    const std::optional<FoundCell> found = cell_of(model, row.date);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->cell.cell_class, row.cell_class);
    EXPECT_EQ(found->cell.marked, row.marked);
  }
  EXPECT_DOUBLE_EQ(model.rows()[9].total, (550 + 200) / 10.0);  // the 1990s' mean annual total
  EXPECT_DOUBLE_EQ(model.rows()[8].total, 0);
  EXPECT_DOUBLE_EQ(model.largest_row_total(), 75);
  EXPECT_TRUE(model.has_marks());
}

// A decade's bar is the mean annual total of its years with data, and its
// days present count against the decade's days.
TEST(PictureModel, DecadeTotalsAreMeanAnnualTotalsOverTheYearsPresent) {
  // 1 hundredth every day of 1900 to 2060, but 1991 to 1999 and the 2020s.
  StationDays days;
  for (std::int32_t day = number_of({1900, 1, 1}); day <= number_of({2060, 12, 31}); ++day) {
    const bool gap = (day >= number_of({1991, 1, 1}) && day < number_of({2000, 1, 1})) ||
                     (day >= number_of({2020, 1, 1}) && day < number_of({2030, 1, 1}));
    if (!gap) days.add(day, 1);
  }
  const PictureModel model(days);
  ASSERT_TRUE(model.by_decade());
  struct Row {
    std::size_t row;
    double total;
    std::int16_t years_present;
    std::int32_t days_present;
    std::int32_t days_in_row;
  };
  const Row rows[] = {
      {8, 365.3, 10, 3653, 3653},  // the 1980s: three leap years
      {9, 365, 1, 365, 3652},      // only 1990
      {12, 0, 0, 0, 3653},         // the 2020s
      {16, 366, 1, 366, 3653},     // only 2060
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.row);
    const PictureRow& r = model.rows()[row.row];
    EXPECT_NEAR(r.total, row.total, 1e-9);
    EXPECT_EQ(r.years_present, row.years_present);
    EXPECT_EQ(r.days_present, row.days_present);
    EXPECT_EQ(r.days_in_row, row.days_in_row);
  }
  EXPECT_TRUE(model.rows()[8].complete());
  EXPECT_FALSE(model.rows()[12].has_data());
  EXPECT_DOUBLE_EQ(model.largest_row_total(), 366);
}

TEST(PictureModel, NegativeTotalsAndAnEmptyRecord) {
  StationDays days;
  EXPECT_TRUE(PictureModel(days).empty());
  days.add(number_of({1994, 6, 10}), -5);
  const PictureModel model(days);
  EXPECT_TRUE(model.has_negative_days());
  EXPECT_EQ(cell_of(model, {1994, 6, 10})->cell.cell_class, CellClass::negative);
  EXPECT_DOUBLE_EQ(model.largest_row_total(), 0);  // a bar never points left
}

}  // namespace
}  // namespace precipconv
