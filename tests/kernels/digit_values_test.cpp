// The one digit routine of the lanes against the value that a plain reading of
// the digits gives: every length each word form takes, digits of every kind
// at every place, and the bytes after the digits that a load borrows.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernels/digit_values.h"

namespace {

using namespace precipconv;

std::uint64_t reference_value(const std::string& digits) { return digits.empty() ? 0 : std::stoull(digits); }

// The digits as a word of digit bytes, the first in the lowest byte, at the
// top of a word of `width` bytes (zeros before them).
std::uint64_t digit_word(const std::string& digits, std::size_t width) {
  std::uint64_t word = 0;
  const std::size_t lead = width - digits.size();
  for (std::size_t i = 0; i < digits.size(); ++i)
    word |= std::uint64_t(digits[i] - '0') << (8 * (lead + i));
  return word;
}

const std::vector<std::string> cases = {"0",    "7",    "10",   "99",   "100",      "909",      "1234",
                                        "9999", "0001", "12345", "900000", "1000009", "99999999", "01234567"};

TEST(DigitValues, WordsOfFourAndEightDigits) {
  for (const std::string& digits : cases) {
    if (digits.size() <= 4) {
      EXPECT_EQ(four_digits_value(static_cast<std::uint32_t>(digit_word(digits, 4))), reference_value(digits))
          << digits;
    }
    EXPECT_EQ(eight_digits_value(digit_word(digits, 8)), reference_value(digits)) << digits;
    EXPECT_EQ(digits_value<std::uint32_t>(digits.data(), digits.size()), reference_value(digits)) << digits;
  }
}

TEST(DigitValues, LeadingDigitsWhateverFollowsThem) {
  for (const std::string& digits : cases) {
    if (digits.size() > 4) continue;
    for (const char after : {'\n', '\r', ' ', '\0', '9', '\xff'}) {
      const std::string text = digits + std::string(4, after);
      EXPECT_EQ(leading_digits_value(text.data(), static_cast<unsigned>(digits.size())), reference_value(digits))
          << digits << " then " << int{after};
    }
  }
}

TEST(DigitValues, PairAndFourLanesOfSixteenColumns) {
  const std::string columns = "0123456789012345";
  const std::uint64_t first_eight = digit_word(columns.substr(0, 8), 8);
  const std::uint64_t pairs = digit_pair_values(first_eight);
  const std::uint64_t fours = digit_four_values(pairs);
  for (std::size_t k = 0; k < 4; ++k)
    EXPECT_EQ(pairs >> (16 * k) & 0xFFFF, reference_value(columns.substr(2 * k, 2))) << k;
  for (std::size_t k = 0; k < 2; ++k)
    EXPECT_EQ(fours >> (32 * k) & 0xFFFFFFFF, reference_value(columns.substr(4 * k, 4))) << k;
}

TEST(DigitValues, AppendDigitKeepsTheType) {
  EXPECT_EQ(append_digit(std::int16_t{3276}, '7'), std::int16_t{32767});
  EXPECT_EQ(append_digit(std::uint64_t{0}, '0'), 0u);
}

}  // namespace
