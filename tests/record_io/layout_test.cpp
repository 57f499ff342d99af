/*
 * Pins what the layout parser produces, both when the program is compiled and when a text arrives
 * at run time. The static_asserts stop the build if make_layout goes wrong, while the tests have
 * parse_layout fill a Layout of the caller's and return whether the text was a layout at all.
 * Results are read from one flat elements array, valid up to count.
 */
#include "record_io/layout.h"

#include <gtest/gtest.h>

namespace precipconv {
namespace {

// Constant layouts are parsed when the program is compiled.
constexpr Layout summary = make_layout(
    R"(/, " File Conversion Complete", /, " Date Range = ", A8, " to ", A8, /, " Days with Positive Precip. = ", I8)");
// Slashes and literals take elements of their own: three slashes, four literals and three data
// fields make ten.
static_assert(summary.count == 10);
static_assert(summary.elements[1].literal == " File Conversion Complete");
// A repeated field stays one element with a repeat, so 2I4 is element 1 and not elements 4 and 5.
static_assert(make_layout("4I2, 2I4").elements[1].repeat == 2);
static_assert(make_layout(R"(" ? ", stay)").elements[1].kind == ElementKind::stay);

TEST(Layout, ParsesEveryElementKind) {
  Layout layout;
  ASSERT_TRUE(parse_layout(R"(I2.2, F10.0, E12.6, A, A64, 1X, "lit", /, stay, 550A1)", layout));
  ASSERT_EQ(layout.count, 10);
  const Element* e = layout.elements.data();
  EXPECT_EQ(e[0].kind, ElementKind::integer);
  EXPECT_EQ(e[0].width, 2);
  EXPECT_EQ(e[0].digits, 2);
  EXPECT_EQ(e[1].kind, ElementKind::fixed);
  EXPECT_EQ(e[1].digits, 0);
  EXPECT_EQ(e[2].kind, ElementKind::exponent);
  EXPECT_EQ(e[3].kind, ElementKind::text);
  // Width 0 stands for an A written without a width.
  EXPECT_EQ(e[3].width, 0);
  EXPECT_EQ(e[4].width, 64);
  EXPECT_EQ(e[5].kind, ElementKind::skip);
  // The number before X is found in width.
  EXPECT_EQ(e[5].width, 1);
  EXPECT_EQ(e[6].literal, "lit");
  EXPECT_EQ(e[7].kind, ElementKind::record_end);
  EXPECT_EQ(e[8].kind, ElementKind::stay);
  EXPECT_EQ(e[9].repeat, 550);
  EXPECT_EQ(e[9].width, 1);
}

TEST(Layout, TextGivenAtRunTime) {
  struct Row {
    const char* text;
    ElementKind kind;
    int width;
    int digits;
  };
  // Digits of -1 mean that none were given, which keeps I4 apart from a field with 0 digits such
  // as F10.0.
  const Row rows[] = {
      {"(E12.06)", ElementKind::exponent, 12, 6},
      {"(i12)", ElementKind::integer, 12, -1},
      {"(f12.3)", ElementKind::fixed, 12, 3},
      {" ( I4 ) ", ElementKind::integer, 4, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    Layout layout;
    ASSERT_TRUE(parse_layout(row.text, layout));
    ASSERT_EQ(layout.count, 1);
    EXPECT_EQ(layout.elements[0].kind, row.kind);
    EXPECT_EQ(layout.elements[0].width, row.width);
    EXPECT_EQ(layout.elements[0].digits, row.digits);
  }
}

TEST(Layout, RejectsWhatIsNoLayout) {
  for (const char* text : {"(I12", "I", "F10", "E12", "Q5", "0I2", "A2.1", "\"open", "I2,", "X", "I2 I3",
                           "A1025", "123456I2"}) {
    SCOPED_TRACE(text);
    Layout layout;
    EXPECT_FALSE(parse_layout(text, layout));
  }
  Layout layout;
  // Empty parentheses are a valid layout without elements, so a count of 0 is no sign of failure.
  EXPECT_TRUE(parse_layout("()", layout));
  EXPECT_EQ(layout.count, 0);
}

TEST(Layout, HoldsAtMostItsCapacity) {
  // The text starts with one element, so the loop from 1 reaches exactly the capacity.
  std::string text = "I1";
  for (std::size_t i = 1; i < Layout::capacity; ++i) text += ",I1";
  Layout layout;
  EXPECT_TRUE(parse_layout(text, layout));
  text += ",I1";
  EXPECT_FALSE(parse_layout(text, layout));
}

}  // namespace
}  // namespace precipconv
