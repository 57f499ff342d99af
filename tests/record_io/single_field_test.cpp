// Statements of one field and one value take a short way through the record
// layer. Each row pins the text or value that the field rules give for its
// layout; the rows do not run the layout walk itself.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "record_io/program_end.h"
#include "record_io/transfer.h"
#include "support/console_capture.h"

namespace precipconv {
namespace {

template <std::size_t N>
std::string text_of(const std::array<char, N>& text) {
  return std::string(text.data(), N) + "|";
}

TEST(SingleField, WritesIntoInternalTexts) {
  struct Row {
    const char* layout;
    OutItem item;
    const char* expected;
  };
  const Row rows[] = {
      {"I4", OutItem(std::int32_t{7}), "   7    |"},
      {"2I4", OutItem(std::int32_t{-7}), "  -7    |"},  // the second field serves no item
      {"I8", OutItem(std::int32_t{12345678}), "12345678|"},
      {"I2.2", OutItem(std::int16_t{123}), "**      |"},
      {"F6.2", OutItem(0.25f), "   .25  |"},
      {"E8.2", OutItem(1.5f), " .15E+01|"},
      {"A3", OutItem("abcdef"), "abc     |"},
      {"I3", OutItem("ab"), "***     |"},  // a text under a number field
      {"A3", OutItem(std::int32_t{5}), "***     |"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.layout);
    std::array<char, 8> text;
    text.fill('.');
    Layout layout;
    ASSERT_TRUE(parse_layout(row.layout, layout));
    write_fields(std::span<char>(text), layout, {row.item});
    EXPECT_EQ(text_of(text), row.expected);
  }
}

TEST(SingleField, AFieldWiderThanTheTextOverflowsAndLeavesItBlank) {
  testing::ConsoleCapture screen;
  std::array<char, 4> text;
  text.fill('.');
  EXPECT_EQ(screen.program_end_of([&] { write_fields(std::span<char>(text), make_layout("I5"), {std::int32_t{1}}); }),
            1);
  EXPECT_EQ(text_of(text), "    |");
  EXPECT_NE(screen.errors().find("run-time error F6600: WRITE(internal)\r\n- internal file overflow\r\n"),
            std::string::npos);
}

TEST(SingleField, ReadsFromInternalTexts) {
  struct Row {
    const char* layout;
    std::string_view record;
    IoStatus status;
    float expected;
  };
  const Row rows[] = {
      {"F10.0", "0.12      ", io_status::done, 0.12f},
      {"F10.0", "          ", io_status::done, 0.0f},
      {"F4.0", "1,5", io_status::done, 1.0f},  // the comma ends the field
      {"F4.2", "125", io_status::done, 1.25f},
      {"2F2.0", "1234", io_status::done, 12.0f},
      {"F10.0", "abc", io_status::invalid_real, -1.0f},
      {"A4", "1234", io_status::done, -1.0f},  // a number under a text field keeps its value
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.layout);
    Layout layout;
    ASSERT_TRUE(parse_layout(row.layout, layout));
    float value = -1.0f;
    EXPECT_EQ(read_fields(std::span<const char>(row.record.data(), row.record.size()), layout, {value}, with_status),
              row.status);
    EXPECT_EQ(value, row.expected);
  }
  std::int16_t number = -1;
  EXPECT_EQ(read_fields(std::span<const char>("40000", 5), make_layout("I5"), {number}, with_status),
            io_status::integer_overflow_on_input);
  EXPECT_EQ(number, -1);
}

}  // namespace
}  // namespace precipconv
