// The integer texts of the day records: the table's texts and the writes of
// one or two of them give what the plain digit writing gives, the separator
// after each, for every small integer and around the table's end (the
// pair of texts with the blank, whose bits every digit has).
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "kernels/integer_text.h"
#include "kernels/small_integer_texts.h"

namespace {

using namespace precipconv;

std::string plain_text(std::int32_t value) {
  char chars[12];
  return std::string(chars, integer_chars(value, chars));
}

TEST(IntegerTexts, PlainDigitsOfTheInt32Range) {
  EXPECT_EQ(plain_text(0), "0");
  EXPECT_EQ(plain_text(-7), "-7");
  EXPECT_EQ(plain_text(100), "100");
  EXPECT_EQ(plain_text(2147483647), "2147483647");
  EXPECT_EQ(plain_text(-2147483647 - 1), "-2147483648");
  EXPECT_EQ(std::string(two_digit_texts[7].data(), 2), "07");
  EXPECT_EQ(std::string(two_digit_texts[31].data(), 2), "31");
}

TEST(IntegerTexts, TheTableGivesThePlainTextAndItsSeparator) {
  for (std::int32_t v = 0; v < static_cast<std::int32_t>(small_integer_count); ++v) {
    char out[8];
    const std::size_t length = put_small_integer_and_separator<';'>(v, out);
    EXPECT_EQ(std::string(out, length), plain_text(v) + ";") << v;
    const std::size_t two = put_two_small_integers_and_separators<' '>(v, 999 - v, out);
    EXPECT_EQ(std::string(out, two), plain_text(v) + " " + plain_text(999 - v) + " ") << v;
  }
}

TEST(IntegerTexts, AnyIntegerAndItsSeparator) {
  for (const std::int32_t v : {0, 999, 1000, -1, 123456, -2147483647 - 1}) {
    char out[16];
    EXPECT_EQ(std::string(out, put_integer_and_separator<' '>(v, out)), plain_text(v) + " ") << v;
  }
}

}  // namespace
