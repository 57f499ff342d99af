/*
 * Checks the functions that edit one number or text into an output field of fixed width. The tests
 * are tables of inputs and expected fields; the rows run through field(), which hands the writer a
 * marked buffer and turns the result into a string to compare. Expected strings end in "|", so the
 * right edge of the field stays visible. A number that does not fit fills its field with
 * asterisks, while a text that is too long is cut. The two free-form writers take no width, so
 * their tests use the width constants that go with them.
 */
#include "record_io/field_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace precipconv::field_output {
namespace {

// Names a float by its bit pattern, for values next to a rounding edge: 0x3f7fffff is the largest
// float below 1, about 0.99999994, and 0x00000001 is the smallest positive one.
float from_bits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

constexpr float infinity = std::numeric_limits<float>::infinity();
constexpr float not_a_number = std::numeric_limits<float>::quiet_NaN();

// Runs an edit into a buffer guarded behind the field and gives the field
// with a "|" sentinel; a write past the width shows as " overrun".
template <typename Edit>
std::string field(int width, Edit edit) {
  // The width must stay below 128, because the byte at index width is read as the guard. The
  // widest row in use has 64 columns.
  char buffer[128];
  // No expected text contains "#", so a column that the writer leaves untouched inside the field
  // also fails the comparison.
  std::fill(std::begin(buffer), std::end(buffer), '#');
  edit(buffer);
  std::string text(buffer, static_cast<std::size_t>(width));
  text += '|';
  if (buffer[width] != '#') text += " overrun";
  return text;
}

// The minimum digit count pads with zeros, and the sign comes on top of it: -7 with 3 digits gives
// "-007" in 4 columns but asterisks in 3. A minimum of 0 turns the value 0 into a blank field.
TEST(WriteInteger, RightAlignsWithMinimumDigitsAndOverflows) {
  struct Row {
    std::int64_t value;
    int width;
    int min_digits;  // -1: plain Iw
    const char* expected;
  };
  const Row rows[] = {
      {1948, 4, -1, "1948|"},
      {-5, 8, -1, "      -5|"},
      {0, 3, -1, "  0|"},
      {1234, 12, -1, "        1234|"},
      {7, 2, 2, "07|"},
      {5, 2, 2, "05|"},
      {123, 2, 2, "**|"},
      {100, 2, 2, "**|"},
      {12345, 4, -1, "****|"},
      {-7, 4, 3, "-007|"},
      {-7, 3, 3, "***|"},
      {0, 3, 0, "   |"},
      {std::numeric_limits<std::int32_t>::min(), 11, -1, "-2147483648|"},
      {std::numeric_limits<std::int32_t>::min(), 10, -1, "**********|"},
      {std::numeric_limits<std::int32_t>::max(), 12, -1, "  2147483647|"},
      {std::numeric_limits<std::int64_t>::min(), 20, -1, "-9223372036854775808|"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.expected);
    EXPECT_EQ(field(row.width, [&](char* out) { write_integer(row.value, row.width, row.min_digits, out); }),
              row.expected);
  }
}

struct RealRow {
  float value;
  int width;
  int decimals;
  const char* expected;
};

// The rounding place is whichever comes first, the last requested decimal or the seventh
// significant digit; places behind it become zeros. 1234.5678 with 5 decimals stops at the seventh
// digit and prints 1234.56800, while 0.125 with 2 decimals stops at the decimals and its tie goes
// up to .13.
TEST(WriteFixed, RoundsOnceHalfUpAtTheDecimalsOrTheSeventhDigit) {
  const RealRow rows[] = {
      {1234.5678f, 16, 5, "      1234.56800|"},
      {123456789.0f, 16, 5, " 123456800.00000|"},
      {2.5f, 12, 2, "        2.50|"},
      {3.0f, 16, 5, "         3.00000|"},
      {1.000004f, 16, 5, "         1.00000|"},
      {2.999999f, 16, 5, "         3.00000|"},
      {from_bits(0x3f7fffffu), 10, 7, "  .9999999|"},
      {0.5f, 12, 10, " .5000000000|"},
      {from_bits(0x7f7fffffu), 42, 1, " 340282300000000000000000000000000000000.0|"},
      // Ties round up; the exact expansion decides what a tie is.
      {0.125f, 12, 2, "         .13|"},
      {0.125f, 16, 5, "          .12500|"},
      {1234566.5f, 12, 1, "   1234567.0|"},
      {2.5f, 4, 0, "  3.|"},
      {0.5f, 4, 0, "  1.|"},
      {0.005f, 5, 2, "  .00|"},   // 0.004999999888...
      {0.0051f, 5, 2, "  .01|"},  // decided before the first digit
      // A carry adds a digit before the point, which may then not fit.
      {9.996f, 5, 2, "10.00|"},
      {0.999f, 4, 2, "1.00|"},
      {0.999f, 3, 2, "***|"},
      {from_bits(0x3f7fffffu), 10, 6, "  1.000000|"},
      // No zero before the point below 1, except as the only digit.
      {0.25f, 12, 2, "         .25|"},
      {0.0f, 16, 5, "          .00000|"},
      {-0.25f, 4, 2, "-.25|"},
      {0.3f, 4, 0, "  0.|"},
      {0.6f, 4, 0, "  1.|"},
      {-0.6f, 4, 0, " -1.|"},
      {0.0f, 3, 0, " 0.|"},
      // A negative value that prints as zero loses its "-".
      {-0.001f, 12, 2, "         .00|"},
      {-0.0f, 12, 2, "         .00|"},
      {-0.0f, 4, 0, "  0.|"},
      {-0.3f, 4, 0, "  0.|"},
      {-0.004f, 4, 2, " .00|"},
      {-from_bits(0x00000001u), 5, 2, "  .00|"},
      // Overflow and values this system never has.
      {-0.25f, 3, 2, "***|"},
      {12345.0f, 4, 0, "****|"},
      {infinity, 8, 2, "********|"},
      {-infinity, 8, 2, "********|"},
      {not_a_number, 8, 2, "********|"},
  };
  for (const RealRow& row : rows) {
    SCOPED_TRACE(row.expected);
    EXPECT_EQ(field(row.width, [&](char* out) { write_fixed(row.value, row.width, row.decimals, out); }),
              row.expected);
  }
}

// A negative value with 6 decimals needs 12 columns: the sign, the point, 6 digits and 4 for the
// exponent. That is why -1.0 overflows 11. The digits start right behind the point, so 123.456 is
// written as .123456 times 10 to the 3rd.
TEST(WriteExponent, WritesPointDigitsAndASignedTwoDigitExponent) {
  const RealRow rows[] = {
      {123.456f, 12, 6, " .123456E+03|"},
      {-123.456f, 12, 6, "-.123456E+03|"},
      {1.5e12f, 12, 6, " .150000E+13|"},
      {0.5f, 12, 6, " .500000E+00|"},
      {0.0f, 12, 6, " .000000E+00|"},
      {-0.0f, 12, 6, " .000000E+00|"},
      {from_bits(0x7f7fffffu), 12, 6, " .340282E+39|"},
      {1e-40f, 12, 6, " .999995E-40|"},
      {from_bits(0x00000001u), 12, 6, " .140130E-44|"},
      // Ties half up; at most 7 significant digits, then zeros.
      {1234566.5f, 12, 6, " .123457E+07|"},
      {1234566.5f, 14, 8, " .12345670E+07|"},
      // A carry moves the exponent.
      {from_bits(0x3f7fffffu), 12, 6, " .100000E+01|"},
      {from_bits(0x3c23d70au), 12, 6, " .100000E-01|"},
      {-from_bits(0x3f7fffffu), 12, 6, "-.100000E+01|"},
      // Overflow and values this system never has.
      {-1.0f, 11, 6, "***********|"},
      {infinity, 12, 6, "************|"},
      {not_a_number, 12, 6, "************|"},
  };
  for (const RealRow& row : rows) {
    SCOPED_TRACE(row.expected);
    EXPECT_EQ(field(row.width, [&](char* out) { write_exponent(row.value, row.width, row.decimals, out); }),
              row.expected);
  }
}

TEST(WriteText, RightAlignsAShortTextAndCutsALongOne) {
  // 24 characters and 40 blanks make exactly 64 columns, so this row shows that trailing blanks
  // count as part of the text and are not trimmed before it is aligned.
  const std::string described = "Station 12 hourly totals" + std::string(40, ' ');
  struct Row {
    std::string_view text;
    int width;
    // Owns its characters because the last row builds its text at run time; a pointer into that
    // temporary would dangle once the table is set up.
    std::string expected;
  };
  const Row rows[] = {
      {"19480704", 10, "  19480704|"},
      {"abc", 3, "abc|"},
      {"abcdef", 3, "abc|"},
      {"", 2, "  |"},
      {described, 64, described + "|"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.expected);
    EXPECT_EQ(field(row.width, [&](char* out) { write_text(row.text, row.width, out); }), row.expected);
  }
}

TEST(WriteFreeFormInteger, RightAlignsInElevenColumns) {
  struct Row {
    std::int32_t value;
    const char* expected;
  };
  const Row rows[] = {
      {3, "          3|"},
      {0, "          0|"},
      {-12, "        -12|"},
      {std::numeric_limits<std::int32_t>::min(), "-2147483648|"},
      {std::numeric_limits<std::int32_t>::max(), " 2147483647|"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.expected);
    EXPECT_EQ(field(free_form_integer_width, [&](char* out) { write_free_form_integer(row.value, out); }),
              row.expected);
  }
}

// Fixed form covers magnitudes from 1 up to, but not including, 10^7, with 6 decimals; the rest,
// zero included, takes exponent form with one digit before the point. The widest fixed value,
// -9999999.000000, fills all 15 columns.
TEST(WriteFreeFormReal, ChoosesFixedOrExponentFormAfterRounding) {
  struct Row {
    float value;
    const char* expected;
  };
  const Row rows[] = {
      {123.456f, "     123.456000|"},
      {1.0f, "       1.000000|"},
      {-1.0f, "      -1.000000|"},
      {1234566.5f, " 1234567.000000|"},
      {9999999.0f, " 9999999.000000|"},
      {-9999999.0f, "-9999999.000000|"},
      {0.5f, "   5.000000E-01|"},
      {-0.5f, "  -5.000000E-01|"},
      {0.0f, "   0.000000E+00|"},
      {-0.0f, "   0.000000E+00|"},
      {1.5e12f, "   1.500000E+12|"},
      // 0.99999994 keeps seven nines: still below 1.
      {from_bits(0x3f7fffffu), "   9.999999E-01|"},
      // 9999999.5 is no float: the literal is 10^7 itself.
      {9999999.5f, "   1.000000E+07|"},
      // Carries that move the exponent.
      {from_bits(0x3c23d70au), "   1.000000E-02|"},
      {from_bits(0x51ba43b7u), "   1.000000E+11|"},
      {from_bits(0x7f7fffffu), "   3.402823E+38|"},
      {from_bits(0x00000001u), "   1.401298E-45|"},
      {infinity, "***************|"},
      {not_a_number, "***************|"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.expected);
    EXPECT_EQ(field(free_form_real_width, [&](char* out) { write_free_form_real(row.value, out); }),
              row.expected);
  }
}

}  // namespace
}  // namespace precipconv::field_output
