// The totals' units and the round scale of their bars.
#include "picture/total_axis.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "picture/total_units.h"

namespace precipconv {
namespace {

// Checks how totals in hundredths of an inch are turned into text, and how a bar scale is chosen
// for a largest total. Both are tables of inputs and expected results, with rounding, negative,
// infinite and not-a-number input among them.
TEST(Units, TotalsInEachUnit) {
  struct Row {
    double hundredths;
    Units units;
    std::string_view expected;
  };
  // One hundredth is 0.254 mm, so 4567 give 1160.018, shown as 1160.0. A tiny negative value must
  // lose its sign when it rounds to zero.
  const Row rows[] = {
      {4567, Units::hundredths, "4567"},  {4567, Units::inches, "45.67"},
      {4567, Units::millimetres, "1160.0"}, {1, Units::millimetres, "0.3"},
      {9, Units::millimetres, "2.3"},     {0.4, Units::hundredths, "0"},
      {-0.001, Units::inches, "0.00"},    {-250, Units::inches, "-2.50"},
      {std::numeric_limits<double>::quiet_NaN(), Units::inches, "0.00"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.hundredths);
    EXPECT_EQ(total_text(row.hundredths, row.units), row.expected);
  }
  EXPECT_EQ(units_label(Units::hundredths), "0.01 in");
  EXPECT_EQ(units_words(Units::hundredths), "hundredths of an inch");
  EXPECT_EQ(units_label(Units::millimetres), "mm");
}

TEST(TotalAxis, EndsAtARoundNumberAboveTheLargestTotal) {
  struct Row {
    double largest;
    int decimals;
    double step;
    int ticks;
    int label_decimals;
  };
  // Ticks count the steps above 0: 74.69 takes four steps of 20 and ends at 80, 41 takes three and
  // ends at 60.
  const Row rows[] = {
      {74.69, 2, 20, 4, 0},    // the raw largest is no tick
      {80, 2, 20, 4, 0},       // a round largest is the end
      {80.000000000001, 2, 20, 4, 0},
      {41, 2, 20, 3, 0},       {3.35, 2, 1, 4, 0},      {0.42, 2, 0.2, 3, 1},
      {0.03, 2, 0.01, 3, 2},   // no step finer than the units' last decimal
      {0.001, 2, 0.01, 1, 2},  {7, 0, 2, 4, 0},        {2, 0, 1, 2, 0},
      {18970.4, 1, 5000, 4, 0}, {0, 2, 1, 1, 0},       // nothing above 0
      {-3, 2, 1, 1, 0},        {std::numeric_limits<double>::infinity(), 2, 1, 1, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.largest);
    const TotalAxis axis = total_axis(row.largest, row.decimals);
    EXPECT_DOUBLE_EQ(axis.step, row.step);
    EXPECT_EQ(axis.ticks, row.ticks);
    EXPECT_EQ(axis.decimals, row.label_decimals);
    if (row.largest > 0 && row.largest < 1e300) {
      // The tolerance is needed for 80.000000000001, whose axis still ends at 80, just below it.
      EXPECT_GE(axis.end() * (1 + 1e-9), row.largest);
    }
  }
}

}  // namespace
}  // namespace precipconv
