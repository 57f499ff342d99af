// A run of texts under one repeated A element goes to its sink in one piece:
// the records must be those of one append per text.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "record_io/console_unit.h"
#include "record_io/program_end.h"
#include "record_io/transfer.h"
#include "record_io/unit.h"
#include "support/console_capture.h"
#include "support/in_process.h"

namespace precipconv {
namespace {

TEST(TextRuns, FileRecordsAcrossRepeatsLiteralsAndLayoutRestarts) {
  struct Row {
    const char* layout;
    std::string_view chars;
    const char* expected;
  };
  // Each restart of the layout ends a record, so 3A1 splits seven characters into abc, def and g.
  // An empty run still writes one record end. After the last character the walk stops at the next
  // data element, so the restarted record "e" gets no "-". A single character under A2 is set to
  // the right, which gives the blank in "ab-c d".
  const Row rows[] = {
      {"550A1", "1948 7 4", "1948 7 4\r\n"},
      {"550A1", "", "\r\n"},
      {"3A1", "abcdefg", "abc\r\ndef\r\ng\r\n"},
      {R"(2A1, "-", 2A1)", "abcde", "ab-cd\r\ne\r\n"},
      {R"(2A1, "-", A1, A2)", "abcde", "ab-c d\r\ne\r\n"},
      {"A1, 2A", "abcd", "abc\r\nd\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.layout);
    testing::TempDir dir;
    const std::string name = "out.txt";
    ASSERT_EQ(open_unit(2, std::span<const char>(name.data(), name.size()), ExistenceRule::create_or_replace), 0);
    Layout layout;
    ASSERT_TRUE(parse_layout(row.layout, layout));
    write_fields(2, layout, {OutItem::characters(row.chars)});
    close_unit(2);
    EXPECT_EQ(testing::read_file("out.txt"), row.expected);
  }
}

TEST(TextRuns, TextsOfTwoCharactersAndWiderFields) {
  testing::TempDir dir;
  const std::string name = "out.txt";
  ASSERT_EQ(open_unit(2, std::span<const char>(name.data(), name.size()), ExistenceRule::create_or_replace), 0);
  const std::array<char, 6> pairs = {'a', 'b', 'c', 'd', 'e', 'f'};
  OutItem texts(std::string_view(pairs.data(), pairs.size()));
  // The six characters are now three texts of two; length times count must match the characters
  // given.
  texts.text_length = 2;
  texts.count = 3;
  write_fields(2, make_layout("3A2"), {texts});
  // A field wider than its text puts the blank in front, while the A1 below keeps only the first
  // character of each text.
  write_fields(2, make_layout("3A3"), {texts});
  write_fields(2, make_layout("3A1"), {texts});
  close_unit(2);
  EXPECT_EQ(testing::read_file("out.txt"), "abcdef\r\n ab cd ef\r\nace\r\n");
}

TEST(TextRuns, ConsoleTakesTheRunsFirstCharacterAsCarriageControl) {
  testing::ConsoleCapture screen;
  write_fields(console, make_layout("550A1"), {OutItem::characters(" first")});
  // The plus sign is not printed: it returns to the start of the open line with a bare carriage
  // return, where a blank would begin a new line.
  write_fields(console, make_layout("550A1"), {OutItem::characters("+  second")});
  end_console_line();
  flush_console();
  EXPECT_EQ(screen.output(), "first\r  second\r\n");
}

TEST(TextRuns, AnInternalTextKeepsTheTextsThatFitBeforeItOverflows) {
  testing::ConsoleCapture screen;
  std::array<char, 4> text{};
  text.fill('.');
  EXPECT_EQ(screen.program_end_of(
                [&] { write_fields(std::span<char>(text), make_layout("10A1"), {OutItem::characters("abcdef")}); }),
            1);
  // The run is cut at the end of the text: a to d are stored before e ends the program.
  EXPECT_EQ(std::string(text.data(), text.size()) + "|", "abcd|");
  EXPECT_NE(screen.errors().find("run-time error F6600: WRITE(internal)\r\n- internal file overflow\r\n"),
            std::string::npos);
  // The same text takes a new statement after the overflow, and its old characters give way to
  // blanks.
  write_fields(std::span<char>(text), make_layout("10A1"), {OutItem::characters("xy")});
  EXPECT_EQ(std::string(text.data(), text.size()) + "|", "xy  |");
}

}  // namespace
}  // namespace precipconv
