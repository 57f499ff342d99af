/*
 * Runs read_integer and read_real over tables of fields and holds them to an exact value and
 * status for each row. Two checking functions walk the tables; they set the result to a sentinel
 * before each read, so one comparison covers both the value of a good field and the untouched
 * variable of a bad one. Integer rows carry the range the caller allows, real rows the number of
 * implied decimals. Reals are compared by bit pattern, which makes rounding and the sign of zero
 * part of the expectation.
 */
#include "record_io/field_input.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>

namespace precipconv::field_input {
namespace {

// Held as 64-bit values because read_integer takes its limits and gives its result in that type,
// whatever the size of the integer the field is meant for.
constexpr std::int64_t int16_min = std::numeric_limits<std::int16_t>::min();
constexpr std::int64_t int16_max = std::numeric_limits<std::int16_t>::max();
constexpr std::int64_t int32_min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t int32_max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t int64_min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t int64_max = std::numeric_limits<std::int64_t>::max();

// A failed read must leave the value as it was.
constexpr std::int64_t untouched = -777;

// One field with the limits it is read under. Status 0 stands for a read without fault, and
// `expected` must then be the value stored.
struct IntegerRow {
  std::string field;
  std::int64_t min;
  std::int64_t max;
  std::int64_t expected;  // `untouched` for a failure
  IoStatus status;
};

// The count travels beside the pointer because an array passed this way loses its length; callers
// take it from std::size.
void check_integer_rows(const IntegerRow* rows, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const IntegerRow& row = rows[i];
    // The bar marks the end of the field, so trailing blanks can be seen in a failure message.
    SCOPED_TRACE("field [" + row.field + "|]");
    // Reset inside the loop, so that a value stored by an earlier row cannot hide a read that
    // stores nothing.
    std::int64_t value = untouched;
    EXPECT_EQ(read_integer(row.field, row.min, row.max, value), row.status);
    EXPECT_EQ(value, row.expected);
  }
}

// Blanks and tabs count for nothing wherever they stand: " 1 2" is 12 and "-\t3" is -3. A field
// without digits is 0, even with a sign. A second sign, a sign behind the digits, a point or a
// letter makes the field invalid. 32767 and -32768 are the last values accepted; one step further
// is an overflow.
TEST(ReadInteger, DecimalFieldsOfAnInt16) {
  const IntegerRow rows[] = {
      {" 5", int16_min, int16_max, 5, 0},
      {"5 ", int16_min, int16_max, 5, 0},
      {"05", int16_min, int16_max, 5, 0},
      {"  ", int16_min, int16_max, 0, 0},
      {"", int16_min, int16_max, 0, 0},
      {"-1", int16_min, int16_max, -1, 0},
      {"+7", int16_min, int16_max, 7, 0},
      {" 1 2", int16_min, int16_max, 12, 0},
      {"-\t3", int16_min, int16_max, -3, 0},
      {"-", int16_min, int16_max, 0, 0},
      {"+ ", int16_min, int16_max, 0, 0},
      {"-32768", int16_min, int16_max, -32768, 0},
      {"32767", int16_min, int16_max, 32767, 0},
      {"1-", int16_min, int16_max, untouched, io_status::invalid_integer},
      {"1.", int16_min, int16_max, untouched, io_status::invalid_integer},
      {"1.5", int16_min, int16_max, untouched, io_status::invalid_integer},
      {"12abc", int16_min, int16_max, untouched, io_status::invalid_integer},
      {"1e2", int16_min, int16_max, untouched, io_status::invalid_integer},
      {"--1", int16_min, int16_max, untouched, io_status::invalid_integer},
      {"+-1", int16_min, int16_max, untouched, io_status::invalid_integer},
      {"'7'", int16_min, int16_max, untouched, io_status::invalid_integer},
      {"40000", int16_min, int16_max, untouched, io_status::integer_overflow_on_input},
      {"32768", int16_min, int16_max, untouched, io_status::integer_overflow_on_input},
      {"-32769", int16_min, int16_max, untouched, io_status::integer_overflow_on_input},
  };
  check_integer_rows(rows, std::size(rows));
}

// The negative limit has a magnitude one larger than the positive one: 9223372036854775808 fits
// only with a minus sign, so it cannot be built as a positive 64-bit number and negated
// afterwards. Leading zeros do not count towards an overflow. The field must be scanned to its end
// even when the number is already too large, because a later "x" changes the status.
TEST(ReadInteger, RangeEdgesNeverOverflow) {
  const IntegerRow rows[] = {
      {"-2147483648", int32_min, int32_max, int32_min, 0},
      {"2147483647", int32_min, int32_max, int32_max, 0},
      {"2147483648", int32_min, int32_max, untouched, io_status::integer_overflow_on_input},
      {"-2147483649", int32_min, int32_max, untouched, io_status::integer_overflow_on_input},
      {"99999999999999999999999", int32_min, int32_max, untouched, io_status::integer_overflow_on_input},
      {"-99999999999999999999999", int32_min, int32_max, untouched, io_status::integer_overflow_on_input},
      {"000000000000000000000000000042", int16_min, int16_max, 42, 0},
      {"-9223372036854775808", int64_min, int64_max, int64_min, 0},
      {"9223372036854775807", int64_min, int64_max, int64_max, 0},
      {"9223372036854775808", int64_min, int64_max, untouched, io_status::integer_overflow_on_input},
      {"-9223372036854775809", int64_min, int64_max, untouched, io_status::integer_overflow_on_input},
      // 2^64 + 1 would wrap around to 1 in an unchecked 64-bit accumulator.
      {"18446744073709551617", int64_min, int64_max, untouched, io_status::integer_overflow_on_input},
      // A syntax fault wins over the range.
      {"99999999999999999999999x", int32_min, int32_max, untouched, io_status::invalid_integer},
  };
  check_integer_rows(rows, std::size(rows));
}

// The digits before "#" give the base, from 2 to 36, and 16 is taken when there are none. Letters
// of either case are digits from 10 up: "36#zZ" is 35 * 36 + 35 = 1295. The sign stands before the
// base and applies to the whole number, so "-16#10" is -16. "#8000" is 32768, an overflow for 16
// bits and not a wrapped -32768.
TEST(ReadInteger, RadixForm) {
  // The last rows fix which fault is reported when a field has several. A second "#" comes first,
  // then a base that is not a number, then a base out of range. "37#" therefore reports its base
  // and not the missing digits, and a base too long for 64 bits is an illegal radix, not an
  // integer overflow.
  const IntegerRow rows[] = {
      {"16#FF", int16_min, int16_max, 255, 0},
      {"#ff", int16_min, int16_max, 255, 0},
      {"-16#10", int16_min, int16_max, -16, 0},
      {"+#7fff", int16_min, int16_max, 32767, 0},
      {" 1 6 # F f ", int16_min, int16_max, 255, 0},
      {"2#101", int16_min, int16_max, 5, 0},
      {"36#zZ", int16_min, int16_max, 1295, 0},
      {"8#777", int16_min, int16_max, 511, 0},
      {"#8000", int16_min, int16_max, untouched, io_status::integer_overflow_on_input},
      {"2#102", int16_min, int16_max, untouched, io_status::invalid_integer},
      {"16#", int16_min, int16_max, untouched, io_status::invalid_integer},
      {"#", int16_min, int16_max, untouched, io_status::invalid_integer},
      {"16#-1", int16_min, int16_max, untouched, io_status::invalid_integer},
      {"16#1.5", int16_min, int16_max, untouched, io_status::invalid_integer},
      {"x#1", int16_min, int16_max, untouched, io_status::invalid_integer},
      {"37#1", int16_min, int16_max, untouched, io_status::illegal_radix_specifier},
      {"1#1", int16_min, int16_max, untouched, io_status::illegal_radix_specifier},
      {"0#1", int16_min, int16_max, untouched, io_status::illegal_radix_specifier},
      {"37#", int16_min, int16_max, untouched, io_status::illegal_radix_specifier},
      {"99999999999999999999999#1", int16_min, int16_max, untouched, io_status::illegal_radix_specifier},
      {"16#1#2", int16_min, int16_max, untouched, io_status::multiple_radix_specifiers},
      // The second "#" is found before anything else is looked at.
      {"x#1#", int16_min, int16_max, untouched, io_status::multiple_radix_specifiers},
      {"37##", int16_min, int16_max, untouched, io_status::multiple_radix_specifiers},
  };
  check_integer_rows(rows, std::size(rows));
}

// Expected reals as bit patterns, so that every row is exact.
struct RealRow {
  std::string field;
  // How many of the last digits lie behind the point when the field has no point of its own.
  int decimals;
  std::uint32_t expected_bits;  // of `untouched_real` for a failure
  IoStatus status;
};

// A whole number that a float holds exactly and that no good row expects.
constexpr float untouched_real = -777.0f;
// Failure rows name this pattern as their expected bits, so they go through the same comparison as
// the good ones.
constexpr std::uint32_t untouched_bits = std::bit_cast<std::uint32_t>(untouched_real);

// Lets a row give its expectation as a float literal, while rows at the edges write the pattern
// itself. Equal patterns also tell -0 from 0.
std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

void check_real_rows(const RealRow* rows, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const RealRow& row = rows[i];
    // Fields of a thousand digits are cut to 60 characters to keep the failure message readable.
    SCOPED_TRACE("field [" + (row.field.size() > 60 ? row.field.substr(0, 60) + "..." : row.field) + "|] d=" +
                 std::to_string(row.decimals));
    float value = untouched_real;
    EXPECT_EQ(read_real(row.field, row.decimals, value), row.status);
    // The patterns print as plain integers, so the float is added to make a failure legible.
    EXPECT_EQ(bits(value), row.expected_bits) << "got " << value;
  }
}

// The exponent may begin with E, D or just a sign: "1.5+3" is 1500 and "15-1" is 1.5. Once begun
// it needs digits, so "1E", "1E+" and "1+" are invalid. A blank field is zero, but a sign or a
// point without digits is invalid, unlike the lone sign read_integer accepts. The radix form is
// not read here, hence the fault for "1#1".
TEST(ReadReal, FieldsOfF10_0) {
  const RealRow rows[] = {
      {"0.25", 0, bits(0.25f), 0},
      {"25", 0, bits(25.0f), 0},
      {"2.5E1", 0, bits(25.0f), 0},
      {"2.5e1", 0, bits(25.0f), 0},
      {"1.5D2", 0, bits(150.0f), 0},
      {"1.5d-1", 0, bits(0.15f), 0},
      {"1.5+3", 0, bits(1500.0f), 0},
      {"15-1", 0, bits(1.5f), 0},
      {"1.5E+3", 0, bits(1500.0f), 0},
      {"-.5", 0, bits(-0.5f), 0},
      {"+5.", 0, bits(5.0f), 0},
      {"   ", 0, bits(0.0f), 0},
      {"", 0, bits(0.0f), 0},
      {"  1 9 4 8  ", 0, bits(1948.0f), 0},
      {"\t12\t", 0, bits(12.0f), 0},
      {"0", 0, bits(0.0f), 0},
      {"000.000", 0, bits(0.0f), 0},
      {"0E5", 0, bits(0.0f), 0},
      {"0.1", 0, 0x3dcccccdu, 0},
      {"abc", 0, untouched_bits, io_status::invalid_real},
      {".", 0, untouched_bits, io_status::invalid_real},
      {"-", 0, untouched_bits, io_status::invalid_real},
      {"+", 0, untouched_bits, io_status::invalid_real},
      {"-.", 0, untouched_bits, io_status::invalid_real},
      {"+.", 0, untouched_bits, io_status::invalid_real},
      {"E5", 0, untouched_bits, io_status::invalid_real},
      {".E5", 0, untouched_bits, io_status::invalid_real},
      {"1E", 0, untouched_bits, io_status::invalid_real},
      {"1E+", 0, untouched_bits, io_status::invalid_real},
      {"1+", 0, untouched_bits, io_status::invalid_real},
      {"1.2.3", 0, untouched_bits, io_status::invalid_real},
      {"1E5x", 0, untouched_bits, io_status::invalid_real},
      {"1E2.5", 0, untouched_bits, io_status::invalid_real},
      {"1E+-2", 0, untouched_bits, io_status::invalid_real},
      {"--1", 0, untouched_bits, io_status::invalid_real},
      {"12abc", 0, untouched_bits, io_status::invalid_real},
      {"1#1", 0, untouched_bits, io_status::invalid_real},
  };
  check_real_rows(rows, std::size(rows));
}

// "25" with two decimals is 0.25, while "2.5" keeps its own point. An exponent does not switch the
// implied decimals off: "1E2" with one decimal is 0.1 * 100 = 10.
TEST(ReadReal, ImpliedDecimalsApplyOnlyWithoutAPoint) {
  const RealRow rows[] = {
      {"25", 2, bits(0.25f), 0},
      {"2.5", 2, bits(2.5f), 0},
      {"1E2", 1, bits(10.0f), 0},
      {"125", 5, bits(0.00125f), 0},
      {"  ", 3, bits(0.0f), 0},
  };
  check_real_rows(rows, std::size(rows));
}

// Overflow is a fault, underflow is not: "1E-46" gives zero with status 0, and "-1E-46" keeps its
// sign. "1E-45" lies above half of the smallest subnormal, about 1.4E-45, and so rounds up to it.
// The twenty-digit exponents do not fit in 64 bits; they must still act as huge ones, giving an
// overflow or a zero, and not wrap around to some small exponent.
TEST(ReadReal, Real32RangeEdges) {
  const RealRow rows[] = {
      {"3.4028235E+38", 0, 0x7f7fffffu, 0},
      {"-3.4028235E+38", 0, 0xff7fffffu, 0},
      // Just below and just above the midpoint between FLT_MAX and 2^128.
      {"3.40282356E38", 0, 0x7f7fffffu, 0},
      {"3.40282357E38", 0, untouched_bits, io_status::real_math_overflow},
      {"1E39", 0, untouched_bits, io_status::real_math_overflow},
      {"-1E39", 0, untouched_bits, io_status::real_math_overflow},
      {"1E99999999999999999999", 0, untouched_bits, io_status::real_math_overflow},
      {"1E-45", 0, 0x00000001u, 0},
      {"1.17549435E-38", 0, 0x00800000u, 0},
      {"1E-46", 0, bits(0.0f), 0},
      {"-1E-46", 0, bits(-0.0f), 0},
      {"1E-99999999999999999999", 0, bits(0.0f), 0},
  };
  check_real_rows(rows, std::size(rows));
}

// The mantissa has to be rounded once, from all its digits, with the exponent taken into account
// before the range is judged. A one with 1000 zeros overflows by itself, yet with "E-1000" or 1000
// implied decimals it is exactly 1. In the same way "0.", 1000 zeros and "25E1001" come to 2.5.
TEST(ReadReal, LongMantissasRoundOnceAndExactly) {
  const std::string tie = "1.000000059604644775390625";  // halfway between 1 and its successor
  const std::string zeros(1000, '0');
  // The tie is 1 + 2^-24. Rounding to even gives 1, pattern 0x3f800000; a last digit 1 behind a
  // thousand zeros lifts it to the next float, 0x3f800001. Cutting the digits off without noting
  // that a nonzero one was dropped would lose this. The row ending in "x" shows that a syntax
  // fault also wins over the range for reals.
  const RealRow rows[] = {
      {tie, 0, 0x3f800000u, 0},  // ties go to even
      // A nonzero digit far beyond the kept digits still breaks the tie.
      {tie + zeros + "1", 0, 0x3f800001u, 0},
      {tie + zeros, 0, 0x3f800000u, 0},
      {"1" + zeros + "E-1000", 0, bits(1.0f), 0},
      {"0." + zeros + "25E1001", 0, bits(2.5f), 0},
      {"1" + zeros, 0, untouched_bits, io_status::real_math_overflow},
      {"0." + zeros + "1", 0, bits(0.0f), 0},
      {"1" + zeros + "x", 0, untouched_bits, io_status::invalid_real},
      {"1" + zeros, 1000, bits(1.0f), 0},
  };
  check_real_rows(rows, std::size(rows));
}

}  // namespace
}  // namespace precipconv::field_input
