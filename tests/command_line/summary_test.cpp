/*
 * Checks two text helpers of the summary against fixed results: json_string, which quotes and
 * escapes raw bytes, and date_text_of, which writes a day number as eight digits.
 */
#include "command_line/summary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_line/file_conversion.h"

namespace precipconv::testing {
namespace {

TEST(Summary, JsonStringEscaping) {
  // Bytes that form no valid UTF-8 are replaced one for one, so the cut sequence of two bytes
  // gives two replacement characters. The length 23 keeps the text after the embedded null.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain.txt", "\"plain.txt\""},
      {"a \"quoted\" \\ name", "\"a \\\"quoted\\\" \\\\ name\""},
      {std::string("tab\tline\nreturn\rnul\0end", 23), "\"tab\\tline\\nreturn\\rnul\\u0000end\""},
      {"\x01\x1f\x7f", "\"\\u0001\\u001f\x7f\""},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8c\xa7", "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8c\xa7\""},
      // Bytes that are not UTF-8: a lone continuation, a cut sequence, an
      // overlong form, a surrogate, past U+10FFFF.
      {"a\x80z", "\"a\\ufffdz\""},
      {"a\xc3", "\"a\\ufffd\""},
      {"\xc0\xaf", "\"\\ufffd\\ufffd\""},
      {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},
      {"\xf4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},
      {"\xe2\x82", "\"\\ufffd\\ufffd\""},
  };
  for (const auto& [bytes, json] : cases) EXPECT_EQ(json_string(bytes), json) << bytes;
}

TEST(Summary, DateTexts) {
  EXPECT_EQ(date_text_of(0), "00000000");
  EXPECT_EQ(date_text_of(1), "19000101");
  EXPECT_EQ(date_text_of(-5), "00000000");
  // Day 60 is 31 + 29: the day count gives 1900 a 29 February, which the Gregorian calendar does
  // not have.
  EXPECT_EQ(date_text_of(60), "19000229");
}

}  // namespace
}  // namespace precipconv::testing
