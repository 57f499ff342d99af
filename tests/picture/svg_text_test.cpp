// The SVG text buffer: the bytes of every text and number in their order,
// whatever the buffer holds when they come.
#include "picture/svg_text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace precipconv {
namespace {

TEST(SvgText, GivesEveryTextAndNumberInOrderAcrossItsBuffer) {
  std::ostringstream out;
  std::string expected;
  {
    SvgText svg(out);
    // Far more than the buffer holds, never flushed on purpose, so that texts
    // and numbers meet a nearly full buffer at every offset; the numbers on
    // both sides of 1000, where the table of short texts ends, and below 0.
    for (int i = 0; i < 60000; ++i) {
      const int small = i % 1500;
      svg << "M" << small << ' ' << -i << "h" << std::int64_t{i} * 100003;
      expected += "M" + std::to_string(small) + " " + std::to_string(-i) + "h" + std::to_string(std::int64_t{i} * 100003);
    }
    svg.flush_when_full();
    // A text longer than the whole buffer, and the texts after it.
    const std::string long_text(300000, 'x');
    svg << long_text << 'y';
    expected += long_text + "y";
    svg.date_digits(1948, 7, 4);
    expected += "19480704";
    svg.escaped("a&b");
    expected += "a&amp;b";
  }
  EXPECT_EQ(out.str(), expected);
}

}  // namespace
}  // namespace precipconv
