// Text escaped for XML: the five special characters, and every byte string
// made well-formed.
#include "picture/xml_text.h"

#include <gtest/gtest.h>

namespace precipconv {
namespace {

TEST(XmlText, EscapesAndReplacesWhatXmlDoesNotAllow) {
  struct Row {
    std::string_view text;
    std::string expected;
  };
  const std::string bad = "\xEF\xBF\xBD";  // U+FFFD
  const std::string bad2 = bad + bad;
  const std::string bad3 = bad2 + bad;
  const std::string bad4 = bad3 + bad;
  const Row rows[] = {
      {"Station 7, June", "Station 7, June"},
      {"a&b<c>\"d'e", "a&amp;b&lt;c&gt;&quot;d&apos;e"},
      {"&amp;", "&amp;amp;"},
      {"tab\there", "tab\there"},
      {"\x01", bad},
      {std::string_view("a\0b", 3), "a" + std::string(bad) + "b"},
      {"\x7F", "\x7F"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      {"\xE2\x80\x93", "\xE2\x80\x93"},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"\xC3", bad},               // cut short
      {"\xE2\x80", bad2},          // cut short by the 64-character cut
      {"\xC0\xAF", bad2},          // overlong
      {"\xE0\x80\xAF", bad3},      // overlong
      {"\xED\xA0\x80", bad3},      // a surrogate
      {"\xEF\xBF\xBE", bad3},      // U+FFFE
      {"\xF4\x90\x80\x80", bad4},  // beyond U+10FFFF
      {"\xFF"
       "abc",
       std::string(bad) + "abc"},
      {"\x80<", std::string(bad) + "&lt;"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.text));
    std::string out = "|";
    append_xml_text(out, row.text);
    EXPECT_EQ(out, "|" + std::string(row.expected));
  }
}

}  // namespace
}  // namespace precipconv
