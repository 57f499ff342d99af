// A day of hundredths fields as the Earth Info lane reads it: the chosen
// kernel (SSE2 on x86-64) and its portable twin must agree with each other
// and with the fields' text, on the common day and on every byte of it
// changed to each of a table of bytes (a digit's neighbours, the marks, line
// ends, high bytes), the two bytes loaded after the day included.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "kernels/hundredths_fields.h"

namespace {

using namespace precipconv;
using Values = std::array<std::int32_t, 25>;

// The day's 24 fields of the hours 0.00, 0.01, ... at the start of a text,
// then the two bytes that follow them.
std::string common_day() {
  std::string text;
  for (int hour = 0; hour < 24; ++hour) {
    const int v = hour * 37 % 1000;
    text += std::to_string(v / 100) + "." + std::to_string(v / 10 % 10) + std::to_string(v % 10) + "||";
  }
  return text + "1.";
}

// What the fields' text says: the values, or nothing when a field is not of
// the shape.
bool expected_values(const std::string& text, Values& values) {
  for (std::size_t field = 0; field < 24; ++field) {
    const char* f = text.data() + 6 * field;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (!digit(f[0]) || f[1] != '.' || !digit(f[2]) || !digit(f[3]) || f[4] != '|' || f[5] != '|') return false;
    values[field] = (f[0] - '0') * 100 + (f[2] - '0') * 10 + (f[3] - '0');
  }
  return true;
}

void expect_read_as_its_text(const std::string& text) {
  Values expected{};
  const bool fits = expected_values(text, expected);
  Values chosen{};
  Values portable{};
  ASSERT_EQ(read_day_of_hundredths(text.data(), chosen), fits) << text;
  ASSERT_EQ(portable_read_day_of_hundredths(text.data(), portable), fits) << text;
  if (!fits) return;
  for (std::size_t field = 0; field < 24; ++field) {
    EXPECT_EQ(chosen[field], expected[field]) << text << " field " << field;
    EXPECT_EQ(portable[field], expected[field]) << text << " field " << field;
  }
}

TEST(HundredthsFields, TheCommonDay) {
  const std::string day = common_day();
  ASSERT_EQ(day.size(), hundredths_fields::day_bytes_loaded);
  expect_read_as_its_text(day);
}

TEST(HundredthsFields, EveryByteChangedToEachByteThatMatters) {
  const std::string day = common_day();
  for (std::size_t place = 0; place < day.size(); ++place) {
    for (const char c : {'0', '9', '/', ':', '.', '|', ' ', '\r', '\n', '?', '\x80', '\xb0', '\xff', '\0'}) {
      std::string changed = day;
      changed[place] = c;
      expect_read_as_its_text(changed);
    }
  }
}

TEST(HundredthsFields, OneFieldInAWord) {
  const auto word_of = [](const char* text) {
    std::uint64_t word = 0;
    std::memcpy(&word, text, 8);
    return word;
  };
  EXPECT_EQ(hundredths_field_misfit(word_of("4.56||xy")), 0u);
  EXPECT_EQ(hundredths_field_digits(word_of("4.56||xy")), 456u);
  for (const char* other : {"4,56||xy", "4.5:||xy", "4.56| xy", " .56||xy", "4.56|.xy"})
    EXPECT_NE(hundredths_field_misfit(word_of(other)), 0u) << other;
}

}  // namespace
