/*
 * Checks that looking a layout up by its text gives what parsing that text afresh would give,
 * whether the text is new, repeated, too long to keep or no layout. The lookup is called directly
 * through layout_of_text, and write_fields is given layout texts to show the effect on written
 * fields. layout_of_text returns a pointer, null for a text that is no layout, and takes a scratch
 * that stays empty when the layout is a kept one.
 */
#include "record_io/layout_text_cache.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "record_io/transfer.h"

namespace precipconv {
namespace {

// Writes one value into a 12-character text; the bar makes trailing blanks visible.
std::string written(std::string_view layout_text, std::int64_t value) {
  std::array<char, 12> text{};
  write_fields(std::span<char>(text), layout_text, {value});
  return std::string(text.data(), text.size()) + "|";
}

TEST(LayoutTextCache, GivesTheSameLayoutAsAFreshParse) {
  const std::array<std::string_view, 5> texts = {"(i12)", "(f12.3)", "(E12.06)", R"(("<", I3, ">"))",
                                                 "(I4, \"a literal long enough not to be kept\")"};
  // The second round asks for the same texts again, so repeated lookups are compared with a fresh
  // parse too.
  for (int round = 0; round < 2; ++round) {
    for (const std::string_view text : texts) {
      SCOPED_TRACE(text);
      Layout fresh;
      ASSERT_TRUE(parse_layout(text, fresh));
      std::optional<Layout> scratch;
      const Layout* kept = layout_of_text(text, scratch);
      ASSERT_NE(kept, nullptr);
      ASSERT_EQ(kept->count, fresh.count);
      for (std::size_t i = 0; i < fresh.count; ++i) {
        EXPECT_EQ(kept->elements[i].kind, fresh.elements[i].kind);
        EXPECT_EQ(kept->elements[i].repeat, fresh.elements[i].repeat);
        EXPECT_EQ(kept->elements[i].width, fresh.elements[i].width);
        EXPECT_EQ(kept->elements[i].digits, fresh.elements[i].digits);
        EXPECT_EQ(kept->elements[i].literal, fresh.elements[i].literal);
      }
    }
  }
}

TEST(LayoutTextCache, LiteralsOutliveTheCallersText) {
  std::string text = R"(("<", I3, ">"))";
  EXPECT_EQ(written(text, 7), "<  7>       |");
  // The same buffer now holds another text of the same length: the first
  // layout's literals must not change with it, and the new text is parsed.
  text = R"(("[", I3, "]"))";
  EXPECT_EQ(written(text, 7), "[  7]       |");
  // The first text comes back from another address, so it has to be recognised by its characters.
  EXPECT_EQ(written(R"(("<", I3, ">"))", 8), "<  8>       |");
}

TEST(LayoutTextCache, MoreTextsThanEntriesAndTextsThatAreNoLayout) {
  for (int round = 0; round < 3; ++round) {
    for (int width = 1; width <= 12; ++width) {
      SCOPED_TRACE(width);
      const std::string text = "(i" + std::to_string(width) + ")";
      // For width 3 this is two blanks, the 5 and nine blanks, twelve characters in all.
      EXPECT_EQ(written(text, 5), std::string(static_cast<std::size_t>(width - 1), ' ') + "5" +
                                      std::string(static_cast<std::size_t>(12 - width), ' ') + "|");
    }
    std::optional<Layout> scratch;
    EXPECT_EQ(layout_of_text("(q12)", scratch), nullptr);
    // This differs from the valid (i12) used just before only by the missing parenthesis, so a
    // match on a prefix would show here.
    EXPECT_EQ(layout_of_text("(i12", scratch), nullptr);
    EXPECT_EQ(layout_of_text("(I4, \"an unclosed literal that is far too long to keep", scratch), nullptr);
  }
}

}  // namespace
}  // namespace precipconv

namespace precipconv {
namespace {

// A kept layout is never replaced: it stays the layout of its text however
// many other texts follow, so a caller may hold it for the whole statement.
TEST(LayoutTextCache, AKeptLayoutOutlivesEveryLaterText) {
  std::optional<Layout> scratch;
  const Layout* kept = layout_of_text("(i3)", scratch);
  ASSERT_NE(kept, nullptr);
  // An empty scratch proves that the pointer leads to a kept layout and not to this local
  // variable.
  ASSERT_FALSE(scratch.has_value());
  for (int width = 1; width <= 40; ++width) {
    std::optional<Layout> other;
    ASSERT_NE(layout_of_text("(f" + std::to_string(width) + ".1)", other), nullptr);
  }
  ASSERT_EQ(kept->count, 1);
  EXPECT_EQ(kept->elements[0].kind, ElementKind::integer);
  EXPECT_EQ(kept->elements[0].width, 3);
  // Compares addresses, not contents: an equal layout parsed again elsewhere would fail.
  EXPECT_EQ(layout_of_text("(i3)", scratch), kept);
}

}  // namespace
}  // namespace precipconv
