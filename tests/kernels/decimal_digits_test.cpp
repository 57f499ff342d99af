#include "kernels/decimal_digits.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>

namespace precipconv {
namespace {

float from_bits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

// "-.125e1" style: sign, the digits behind the point, the exponent.
std::string describe(const DecimalDigits& d) {
  std::string text = d.negative ? "-." : ".";
  text.append(d.digits, static_cast<std::size_t>(d.count));
  return text + "e" + std::to_string(d.exponent);
}

TEST(ExactDigits, GivesTheWholeExpansionWithoutTrailingZeros) {
  struct Row {
    float value;
    const char* expected;
  };
  const Row rows[] = {
      {1.0f, ".1e1"},
      {0.5f, ".5e0"},
      {-2.5f, "-.25e1"},
      {0.0f, ".e0"},
      {-0.0f, "-.e0"},
      {123.456f, ".12345600128173828125e3"},
      {0.1f, ".100000001490116119384765625e0"},
      {1234566.5f, ".12345665e7"},
      {from_bits(0x3f7fffffu), ".999999940395355224609375e0"},
      {from_bits(0x7f7fffffu), ".34028234663852885981170418348451692544e39"},
      // The smallest subnormal: 105 digits.
      {from_bits(0x00000001u),
       ".140129846432481707092372958328991613128026194187651577175706828388979108268586060148663818836212158203125e-44"},
      // The largest subnormal has the longest expansion of all floats: 112 digits.
      {from_bits(0x007fffffu),
       ".1175494210692441075487029444849287348827052428745893333857174530571588870475618904265502351336181163787841796875e-37"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.expected);
    EXPECT_EQ(describe(exact_digits(row.value)), row.expected);
  }
}

TEST(ExactDigits, NonFiniteValuesGiveNoDigits) {
  EXPECT_EQ(exact_digits(std::numeric_limits<float>::infinity()).count, 0);
  EXPECT_EQ(exact_digits(std::numeric_limits<float>::quiet_NaN()).count, 0);
}

TEST(RoundHalfUp, RoundsTheExactExpansionAwayFromZeroWithCarry) {
  struct Row {
    float value;
    int keep;
    const char* expected;
  };
  const Row rows[] = {
      // Ties round up, never to even.
      {0.125f, 2, ".13e0"},
      {2.5f, 1, ".3e1"},
      {1234566.5f, 7, ".1234567e7"},
      {-2.5f, 1, "-.3e1"},
      // The exact digits decide, not the decimal text the float came from:
      // 0.15f lies above 0.15, 0.35f below 0.35.
      {0.15f, 1, ".2e0"},
      {0.35f, 1, ".3e0"},
      {9.995f, 3, ".999e1"},
      // A carry through every digit moves the exponent.
      {9.9996f, 4, ".1e2"},
      {from_bits(0x3f7fffffu), 6, ".1e1"},
      {from_bits(0x3f7fffffu), 7, ".9999999e0"},
      {from_bits(0x3c23d70au), 7, ".1e-1"},
      {-0.996f, 2, "-.1e1"},
      // Rounding before the first digit: 0.6 becomes 1, 0.4 becomes zero.
      {0.6f, 0, ".1e1"},
      {0.4f, 0, ".e0"},
      {-0.4f, 0, "-.e0"},
      {0.6f, -1, ".e0"},
      // Nothing to drop; digits that become zeros are stripped.
      {1.0f, 7, ".1e1"},
      {1.000004f, 6, ".1e1"},
      {0.0f, 3, ".e0"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.value << " keep " << row.keep);
    DecimalDigits d = exact_digits(row.value);
    round_half_up(d, row.keep);
    EXPECT_EQ(describe(d), row.expected);
  }
}

}  // namespace
}  // namespace precipconv
