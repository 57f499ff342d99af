// The common integer and real fields are read by shortcuts; these tests hold
// them to what the general reading gives, at the shortcuts' own edges.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "record_io/field_input.h"

namespace precipconv::field_input {
namespace {

// The limits are passed to read_integer as 64-bit values, because one function serves the narrower
// integer types too and checks the range by these arguments.
constexpr std::int64_t int16_min = std::numeric_limits<std::int16_t>::min();
constexpr std::int64_t int16_max = std::numeric_limits<std::int16_t>::max();
constexpr std::int64_t int64_min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t int64_max = std::numeric_limits<std::int64_t>::max();
// No row expects -777 from a successful read, so a failed read that stores something is noticed.
constexpr std::int64_t untouched = -777;

// Fields on both sides of the point where the shortcut gives way must follow the same rules:
// blanks and tabs are skipped even between digits, one sign may stand in front, and a fault leaves
// the value alone. The row of zeros ending in 42 has more than 18 digits but a small value, so the
// digit count alone must not be taken for an overflow.
TEST(IntegerFieldShortcut, SignsBlanksDigitCountsAndRanges) {
  struct Row {
    std::string field;
    std::int64_t min;
    std::int64_t max;
    std::int64_t expected;
    IoStatus status;
  };
  const Row rows[] = {
      {"12", int16_min, int16_max, 12, io_status::done},
      {" 7", int16_min, int16_max, 7, io_status::done},
      {" 1 2 ", int16_min, int16_max, 12, io_status::done},
      {"\t-5", int16_min, int16_max, -5, io_status::done},
      {" - 5", int16_min, int16_max, -5, io_status::done},
      {"+0", int16_min, int16_max, 0, io_status::done},
      {"-0", int16_min, int16_max, 0, io_status::done},
      {"32767", int16_min, int16_max, 32767, io_status::done},
      {"32768", int16_min, int16_max, untouched, io_status::integer_overflow_on_input},
      {"-32768", int16_min, int16_max, -32768, io_status::done},
      {"-32769", int16_min, int16_max, untouched, io_status::integer_overflow_on_input},
      {"5-", int16_min, int16_max, untouched, io_status::invalid_integer},
      {"--5", int16_min, int16_max, untouched, io_status::invalid_integer},
      {"1.5", int16_min, int16_max, untouched, io_status::invalid_integer},
      {"12abc", int16_min, int16_max, untouched, io_status::invalid_integer},
      // 18 digits are the shortcut's, 19 and more the general reading's.
      {"999999999999999999", int64_min, int64_max, 999999999999999999, io_status::done},
      {"-999999999999999999", int64_min, int64_max, -999999999999999999, io_status::done},
      {"9223372036854775807", int64_min, int64_max, int64_max, io_status::done},
      {"-9223372036854775808", int64_min, int64_max, int64_min, io_status::done},
      {"9223372036854775808", int64_min, int64_max, untouched, io_status::integer_overflow_on_input},
      {"0000000000000000000000042", int16_min, int16_max, 42, io_status::done},
      // Left to the general reading: no digit, and the radix form.
      {"", int16_min, int16_max, 0, io_status::done},
      {"-", int16_min, int16_max, 0, io_status::done},
      {"16#ff", int16_min, int16_max, 255, io_status::done},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("field [" + row.field + "|]");
    // Set again for each row, so a result left by the row before cannot pass for this one.
    std::int64_t value = untouched;
    EXPECT_EQ(read_integer(row.field, row.min, row.max, value), row.status);
    EXPECT_EQ(value, row.expected);
  }
}

// The float that from_chars, correctly rounded, gives for the text.
float correctly_rounded(const std::string& text) {
  // from_chars takes no leading "+" and no blanks, so callers pass a cleaned text beside the field
  // itself, such as "99.99" for "+99.99".
  float value = 0.0f;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_EQ(result.ec, std::errc{}) << text;
  return value;
}

// The digits of m with a point before the last k of them ("0.00123" style
// zeros in front when k exceeds the digit count).
std::string with_point(std::uint64_t m, int k) {
  std::string digits = std::to_string(m);
  // The comparison is <= so that a digit remains before the point: m = 99 with k = 2 becomes "099"
  // and then "0.99". With m = 5 and k = 3, three zeros give "0005" and then "0.005".
  if (static_cast<int>(digits.size()) <= k) digits.insert(0, static_cast<std::size_t>(k) + 1 - digits.size(), '0');
  digits.insert(digits.size() - static_cast<std::size_t>(k), ".");
  return digits;
}

// Comparing bit patterns demands the same float to the last bit and tells -0 from 0, which ==
// would treat as equal.
void expect_read_as_rounded(const std::string& field, int decimals, const std::string& decimal_text) {
  SCOPED_TRACE("field [" + field + "|] decimals " + std::to_string(decimals));
  float value = -1.0f;
  // The assertion leaves this helper when the read fails, so the -1 put in beforehand is not
  // compared as if it were a result.
  ASSERT_EQ(read_real(field, decimals, value), io_status::done);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(value), std::bit_cast<std::uint32_t>(correctly_rounded(decimal_text)));
}

// A float holds the integers up to 2^24 = 16777216 and the powers of ten up to 10^10 exactly, so
// within those limits a single division rounds correctly. 16777217 is the first integer that does
// not fit. The mantissas and k run past both limits, so a shortcut applied too far shows up as a
// wrong last bit.
TEST(RealFieldShortcut, MatchesCorrectRoundingAroundTwoToThe24AndTenToThe10) {
  const std::uint64_t mantissas[] = {0,        1,        3,        29,       99,       113,      9999,
                                     123456,   999999,   1000000,  9999999,  10000000, 12345678, 16777215,
                                     16777216, 16777217, 16777218, 33554431, 99999999, 123456789012};
  for (const std::uint64_t m : mantissas) {
    for (int k = 0; k <= 12; ++k) {
      // m = 113 with k = 2 is read three ways: as "1.13", as "-1.13", and as "113" with two
      // implied decimals.
      const std::string text = with_point(m, k);
      expect_read_as_rounded(text, 0, text);
      expect_read_as_rounded("-" + text, 0, "-" + text);
      // Without a point the decimals of the layout place it.
      expect_read_as_rounded(std::to_string(m), k, text);
    }
  }
}

// Blanks may stand between the sign, the digits and the point: " 1 . 1 3 " is 1.13.
TEST(RealFieldShortcut, BlanksSignsAndNegativeZero) {
  struct Row {
    std::string field;
    std::string decimal_text;
  };
  const Row rows[] = {
      {"0.29      ", "0.29"}, {" 1 . 1 3 ", "1.13"}, {"\t.005", "0.005"}, {"- 0.01", "-0.01"},
      {"+99.99", "99.99"},    {"5.", "5"},          {".5", "0.5"},        {"-0.00", "-0"},
      {"-0", "-0"},           {"0.00", "0"},
  };
  for (const Row& row : rows) expect_read_as_rounded(row.field, 0, row.decimal_text);
  // Starts as positive zero, so the sign bit tested below can come only from the read. This check
  // does not lean on from_chars.
  float value = 0.0f;
  ASSERT_EQ(read_real("-0.00", 0, value), io_status::done);
  EXPECT_TRUE(std::signbit(value));
}

// Exponents, blank fields and malformed text must come out as the general reading has them. A
// blank field is zero, but a lone "-" is invalid here, although read_integer takes it as 0.
TEST(RealFieldShortcut, LeavesOtherFieldsToTheGeneralReading) {
  struct Row {
    std::string field;
    IoStatus status;
    float expected;
  };
  const Row rows[] = {
      {"2.5E1", io_status::done, 25.0f},  {"1.5+3", io_status::done, 1500.0f},
      {"          ", io_status::done, 0.0f}, {".", io_status::invalid_real, -1.0f},
      {"-", io_status::invalid_real, -1.0f}, {"1.2.3", io_status::invalid_real, -1.0f},
      {"5-", io_status::invalid_real, -1.0f}, {"abc", io_status::invalid_real, -1.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("field [" + row.field + "|]");
    // Rows with a fault expect this -1 back, which shows that the read did not store a partial
    // result.
    float value = -1.0f;
    EXPECT_EQ(read_real(row.field, 0, value), row.status);
    EXPECT_EQ(value, row.expected);
  }
}

}  // namespace
}  // namespace precipconv::field_input
