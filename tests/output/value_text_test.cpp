// The shortest texts of a record's numbers, right-aligned in 12 columns.
#include "output/value_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace precipconv {
namespace {

// The 12-column text expected for a shortest text, with a sentinel.
std::string right_aligned(std::string_view shortest) {
  return std::string(static_cast<std::size_t>(value_width) - shortest.size(), ' ') + std::string(shortest) + "|";
}

std::string text_of(float value) {
  ValueText text;
  text.fill('#');
  value_text(value, value_width, text);
  return std::string(text.data(), text.size()) + "|";
}

TEST(ValueText, ShortestTexts) {
  struct Row {
    float value;
    const char* expected;
  };
  const Row rows[] = {
      {3.0f, "3"},
      {-3.0f, "-3"},
      {0.0f, "0"},
      {-0.0f, "0"},
      {2.5f, "2.5"},
      {0.25f, ".25"},  // no zero before the point
      {-0.5f, "-.5"},
      {0.125f, ".125"},
      {12.34567f, "12.34567"},
      {1.000004f, "1"},  // no decimals left at 5-decimal rounding
      {2.999999f, "2"},  // and then the integer part is truncated, not rounded
      {-2.999999f, "-2"},
      {0.000001f, "0"},
      {-0.000001f, "0"},
      {8388607.5f, "8388607"},  // 7 significant digits leave no decimal
      {1234.5678f, "1234.568"},
      {-1234.5678f, "-1234.568"},
      {1948.0f, "1948"},
      // Whole values are exact, beyond the 7 significant digits of a real32
      // and beyond the int32 range.
      {16777216.0f, "16777216"},
      {16777218.0f, "16777218"},
      {123456792.0f, "123456792"},
      {-2147483648.0f, "-2147483648"},
      {2147483648.0f, "2147483648"},
      {-1.0e9f, "-1000000000"},
      {1.0e10f, "10000000000"},
      {-99999997952.0f, "-99999997952"},
      {999999995904.0f, "999999995904"},  // the largest real32 below 10^12
      // From 10^12 on, the exponent form.
      {1.5e12f, ".150000E+13"},
      {1000000061440.0f, ".100000E+13"},
      {-1.5e12f, "-.150000E+13"},
      {3.0e38f, ".300000E+39"},
      // Whole negatives whose 12 digits and sign do not fit 12 columns.
      {-999999995904.0f, "-.100000E+13"},
      {-100000006144.0f, "-.100000E+12"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.expected);
    EXPECT_EQ(text_of(row.value), right_aligned(row.expected));
  }
}

TEST(DecimalPlaces, DecimalsAtFiveDecimalRoundingWithoutTrailingZeros) {
  struct Row {
    float value;
    std::int16_t expected;
  };
  const Row rows[] = {
      {12.0f, 0},     {0.5f, 1},       {0.125f, 3},      {0.0f, 0},     {-0.25f, 2},
      {1234.5678f, 3}, {1.000004f, 0}, {2.999999f, 0},   {12.34567f, 5}, {0.00001f, 5},
      // Too large for 16 columns: asterisks.
      {-2147483648.0f, 5},
      {1.0e11f, 5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    EXPECT_EQ(decimal_places(row.value), row.expected);
  }
}

TEST(CharAt, CodesCountedFromOneAndBlankOutsideTheText) {
  const std::string_view text = "a7 ";
  const std::span<const char> chars(text.data(), text.size());
  EXPECT_EQ(char_at(chars, 1), 'a');
  EXPECT_EQ(char_at(chars, 2), '7');
  EXPECT_EQ(char_at(chars, 3), ' ');
  EXPECT_EQ(char_at(chars, 0), ' ');
  EXPECT_EQ(char_at(chars, 4), ' ');
}

}  // namespace
}  // namespace precipconv
