// The classes and places of sixteen bytes as the lanes get them must be what
// their portable twins' look at each byte gives: every byte value at every
// place, and mixes of the bytes that matter (digits and their neighbours,
// blanks, tabs, line ends, bars, high bytes). In a build of the portable
// twins the expected bits of a line hold them to what they must be.
#include <array>
#include <cstdint>
#include <random>

#include <gtest/gtest.h>

#include "kernels/byte_classes.h"

namespace {

using precipconv::byte_class_width;
using precipconv::ByteClasses;

void expect_same_classes(const std::array<char, byte_class_width>& bytes) {
  const ByteClasses fast = precipconv::byte_classes(bytes.data());
  const ByteClasses plain = precipconv::portable_byte_classes(bytes.data());
  EXPECT_EQ(fast.line_feeds, plain.line_feeds);
  EXPECT_EQ(fast.returns, plain.returns);
  EXPECT_EQ(fast.digits, plain.digits);
  EXPECT_EQ(fast.blanks, plain.blanks);
  EXPECT_EQ(fast.digit_values, plain.digit_values);
  for (const char c : {'|', '\n', '\0', '\xff', '0'})
    EXPECT_EQ(precipconv::byte_places(bytes.data(), c), precipconv::portable_byte_places(bytes.data(), c)) << int{c};
}

TEST(ByteClasses, EveryByteValueAtEveryPlace) {
  for (std::size_t place = 0; place < byte_class_width; ++place) {
    for (int value = 0; value < 256; ++value) {
      std::array<char, byte_class_width> bytes;
      bytes.fill('7');
      bytes[place] = static_cast<char>(value);
      expect_same_classes(bytes);
    }
  }
}

TEST(ByteClasses, MixesOfTheBytesThatMatter) {
  constexpr std::array<char, 17> alphabet = {'0', '1', '9', '/', ':', ' ', '\t', '\r', '\n',
                                             ',', '-', '+', '|', '\x80', '\xb9', '\xba', '\xff'};
  std::mt19937 random(20261225);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  for (int round = 0; round < 20000; ++round) {
    std::array<char, byte_class_width> bytes;
    for (char& c : bytes) c = alphabet[pick(random)];
    expect_same_classes(bytes);
  }
}

TEST(ByteClasses, GiveTheBitsAndDigitValuesOfALine) {
  const char line[] = "00 1 912 12\r\n5\n9";
  const ByteClasses c = precipconv::byte_classes(line);
  EXPECT_EQ(c.line_feeds, (1u << 12) | (1u << 14));
  EXPECT_EQ(c.returns, 1u << 11);
  EXPECT_EQ(c.blanks, (1u << 2) | (1u << 4) | (1u << 8));
  EXPECT_EQ(c.digits, 0b1010'0110'1110'1011u);
  EXPECT_EQ(c.digit_values[0], 0x0201'0900'0100'0000u);
  EXPECT_EQ(c.digit_values[1], 0x0900'0500'0002'0100u);
  EXPECT_EQ(precipconv::byte_places(line, '1'), (1u << 3) | (1u << 6) | (1u << 9));
  EXPECT_EQ(precipconv::byte_places(line, '|'), 0u);
}

}  // namespace
