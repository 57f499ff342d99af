// The looks at eight bytes of a word flag exactly the bytes asked for: every
// byte value at every place, the others set so that a borrow or a carry from
// the byte looked at would show.
#include <cstdint>

#include <gtest/gtest.h>

#include "kernels/byte_words.h"
#include "kernels/character_classes.h"

namespace {

using namespace precipconv;

std::uint64_t with_byte(std::uint64_t word, unsigned place, unsigned value) {
  return (word & ~(std::uint64_t{0xFF} << (8 * place))) | std::uint64_t{value} << (8 * place);
}

TEST(ByteWords, ZeroAndEqualBytesAreExact) {
  for (const std::uint64_t around : {std::uint64_t{0}, ~std::uint64_t{0}, byte_ones * '\n', byte_ones * 0x80}) {
    for (unsigned place = 0; place < 8; ++place) {
      for (unsigned value = 0; value < 256; ++value) {
        const std::uint64_t word = with_byte(around, place, value);
        std::uint64_t zeros = 0;
        std::uint64_t line_feeds = 0;
        for (unsigned i = 0; i < 8; ++i) {
          const std::uint64_t byte = word >> (8 * i) & 0xFF;
          if (byte == 0) zeros |= std::uint64_t{0x80} << (8 * i);
          if (byte == '\n') line_feeds |= std::uint64_t{0x80} << (8 * i);
        }
        EXPECT_EQ(zero_bytes(word), zeros) << place << ' ' << value;
        EXPECT_EQ(bytes_equal(word, '\n'), line_feeds) << place << ' ' << value;
      }
    }
  }
}

TEST(ByteWords, NonDigitBytesLookOnlyAtTheirPlaces) {
  const std::uint64_t digits = byte_ones * '5';
  for (unsigned place = 0; place < 8; ++place) {
    const std::uint64_t places = std::uint64_t{0xFF} << (8 * place);
    for (unsigned value = 0; value < 256; ++value) {
      const std::uint64_t word = with_byte(digits, place, value);
      EXPECT_EQ(non_digit_bytes(word, places) == 0, is_decimal_digit(static_cast<char>(value))) << place << ' ' << value;
      EXPECT_EQ(non_digit_bytes(word, ~places & ~std::uint64_t{0}), 0u) << place << ' ' << value;
      EXPECT_EQ(non_digit_bytes(word, ~std::uint64_t{0}) == 0, is_decimal_digit(static_cast<char>(value)));
    }
  }
}

}  // namespace
