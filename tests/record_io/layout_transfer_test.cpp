// Layout statements on internal texts and file records.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "record_io/program_end.h"
#include "record_io/transfer.h"
#include "record_io/unit.h"
#include "support/console_capture.h"
#include "support/in_process.h"

namespace precipconv {
namespace {

// The characters have no terminating null, so the length comes from N; the closing bar shows
// trailing blanks.
template <std::size_t N>
std::string text_of(const std::array<char, N>& text) {
  return std::string(text.data(), N) + "|";
}

// Cuts the characters to N or pads them with blanks: "sentinel" in 64 characters is followed by 56
// blanks.
template <std::size_t N>
std::array<char, N> text_from(std::string_view s) {
  std::array<char, N> text{};
  text.fill(' ');
  std::copy(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(std::min(N, s.size())), text.begin());
  return text;
}

TEST(LayoutRead, ShortRecordsAndCommasEndFieldsEarly) {
  constexpr Layout header = make_layout("4I2, 2I4");
  struct Row {
    const char* record;
    std::array<int, 6> expected;
  };
  // In "1,2" the comma ends the first I2 after one character and is consumed, so the second field
  // starts at the 2. Fields beyond the end of the record give 0, and characters left over after
  // the last field are ignored.
  const Row rows[] = {
      {"48 7 4 5   3   5", {48, 7, 4, 5, 3, 5}},
      {"12", {12, 0, 0, 0, 0, 0}},
      {"1,2", {1, 2, 0, 0, 0, 0}},
      {"", {0, 0, 0, 0, 0, 0}},
      {" 1 2 3 4  56  78 and more", {1, 2, 3, 4, 56, 78}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.record);
    // No row expects -1, so an item that was never stored would show.
    std::int16_t v[6] = {-1, -1, -1, -1, -1, -1};
    const std::string_view record(row.record);
    ASSERT_EQ(read_fields(std::span<const char>(record.data(), record.size()), header,
                          {v[0], v[1], v[2], v[3], v[4], v[5]}, with_status),
              0);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(v[i], row.expected[static_cast<std::size_t>(i)]) << i;
  }
}

TEST(LayoutRead, FailuresKeepTheItemsAfterThem) {
  std::int16_t v[3] = {-1, -1, -1};
  // The three fields are " 5", " x" and " 7". The second one fails, and the valid 7 behind it is
  // not stored any more.
  const std::string_view record = " 5 x 7";
  EXPECT_EQ(read_fields(std::span<const char>(record.data(), record.size()), make_layout("3I2"), {v[0], v[1], v[2]},
                        with_status),
            6101);
  EXPECT_EQ(v[0], 5);
  EXPECT_EQ(v[2], -1);
}

TEST(LayoutRead, TextsAndSkips) {
  const std::string seventy(70, 'n');
  // The text starts with other characters, so the check proves that all 64 were replaced; the last
  // six of the record are left over.
  auto name = text_from<64>("sentinel");
  ASSERT_EQ(read_fields(std::span<const char>(seventy.data(), seventy.size()), make_layout("A64"), {name}, with_status),
            0);
  EXPECT_EQ(text_of(name), std::string(64, 'n') + "|");
  // A field wider than the text skips its first characters: of the field
  // "07/04/19" the text takes the last four.
  auto date = text_from<4>("????");
  const std::string_view line = "ab07/04/1948";
  ASSERT_EQ(read_fields(std::span<const char>(line.data(), line.size()), make_layout("2X, A8"), {date}, with_status), 0);
  EXPECT_EQ(text_of(date), "4/19|");
  std::int16_t month = 0, day = 0, year = 0;
  const std::string_view copy = "07/04/1948";
  ASSERT_EQ(read_fields(std::span<const char>(copy.data(), copy.size()), make_layout("I2, 1X, I2, 1X, I4"),
                        {month, day, year}, with_status),
            0);
  // One number checks all three items: 7 * 10000 + 4 * 100 + 48 = 70448.
  EXPECT_EQ(month * 10000 + day * 100 + (year - 1900), 70448);
  float parts[3] = {};
  const std::string_view ymd = "19480704";
  // The widths alone split the digits, as the record has no separators: 1948, 07 and 04.
  read_fields(std::span<const char>(ymd.data(), ymd.size()), make_layout("F4.0, F2.0, F2.0"),
              {parts[0], parts[1], parts[2]});
  EXPECT_EQ(parts[0], 1948.0f);
  EXPECT_EQ(parts[1], 7.0f);
  EXPECT_EQ(parts[2], 4.0f);
}

TEST(LayoutWrite, FieldsFillInternalTextsFromTheLeft) {
  std::array<char, 8> date{};
  // I2.2 asks for at least two digits, which turns 7 into 07 and leaves no blanks inside the date.
  write_fields(date, make_layout("I4, I2.2, I2.2"), {std::int16_t{1948}, std::int16_t{7}, std::int16_t{4}});
  EXPECT_EQ(text_of(date), "19480704|");
  std::array<char, 12> value{};
  // The mantissa lies below one and has no leading zero: 1.5e12 becomes .150000E+13, eleven
  // characters behind one blank.
  write_fields(value, "(E12.06)", {1.5e12f});
  EXPECT_EQ(text_of(value), " .150000E+13|");
  // The same text is used again from here on, so characters left from an earlier statement would
  // show up in the next check.
  write_fields(value, "(i12)", {std::int32_t{-3}});
  EXPECT_EQ(text_of(value), "          -3|");
  // An A without a width takes the length of its item, here two characters, and the rest of the
  // text becomes blank.
  write_fields(value, make_layout("A"), {"ab"});
  EXPECT_EQ(text_of(value), "ab          |");
  // Eight characters in a field of ten are set to its right, behind two blanks; the last two
  // blanks lie after the field.
  write_fields(value, make_layout("A10"), {std::string_view("19480704")});
  EXPECT_EQ(text_of(value), "  19480704  |");
}

TEST(LayoutWrite, WritingPastAnInternalTextIsARunTimeError) {
  testing::ConsoleCapture screen;
  std::array<char, 4> text{};
  // I5 is wider than the four characters. The second layout fits by width, but its slash asks for
  // a second record, which an internal text does not have.
  for (const char* layout : {"I5", "I2, /, I2"}) {
    SCOPED_TRACE(layout);
    Layout parsed;
    ASSERT_TRUE(parse_layout(layout, parsed));
    EXPECT_EQ(screen.program_end_of([&] { write_fields(text, parsed, {1, 2}); }), 1);
  }
  EXPECT_NE(screen.errors().find("run-time error F6600: WRITE(internal)\r\n- internal file overflow\r\n"),
            std::string::npos);
}

TEST(LayoutWrite, RecordsOfAFile) {
  testing::TempDir dir;
  const std::string name = "out.txt";
  ASSERT_EQ(open_unit(2, std::span<const char>(name.data(), name.size()), ExistenceRule::create_or_replace), 0);
  // The first slash ends an empty record, the second ends " a  7", the third ends another empty
  // one, and the end of the statement adds one more.
  write_fields(2, make_layout(R"(/, " a", I3, /, /)"), {7});
  // The third item restarts the layout, so 3 begins a record of its own.
  write_fields(2, make_layout("I1, I2"), {1, 2, 3});
  const std::string chars = "1948 7 4";
  // Only 8 of the 550 repeats have a character to write; the others add no blanks.
  write_fields(2, make_layout("550A1"), {OutItem::characters(chars)});
  close_unit(2);
  EXPECT_EQ(testing::read_file("out.txt"), "\r\n a  7\r\n\r\n\r\n1 2\r\n3\r\n1948 7 4\r\n");
}

TEST(LayoutRead, CarriageReturnEndsAFieldWithoutBeingConsumed) {
  testing::TempDir dir;
  testing::ConsoleCapture screen;
  testing::write_file("in.txt", "12\r34\n56\n");
  const std::string name = "in.txt";
  ASSERT_EQ(open_unit(1, std::span<const char>(name.data(), name.size()), ExistenceRule::must_exist), 0);
  std::int16_t a = -1, b = -1;
  // The second field meets the carriage return at once, is empty and gives 0. The 34 behind it is
  // passed over with the rest of the record.
  ASSERT_EQ(read_fields(1, make_layout("2I2"), {a, b}, with_status), 0);
  EXPECT_EQ(a, 12);
  EXPECT_EQ(b, 0);
  // I2 takes 56, then the slash moves on to a record that does not exist. The statement returns
  // -1, yet the item read before it keeps its value.
  ASSERT_EQ(read_fields(1, make_layout("I2, /, I2"), {a, b}, with_status), -1);
  EXPECT_EQ(a, 56);
  close_unit(1);
}

}  // namespace
}  // namespace precipconv
