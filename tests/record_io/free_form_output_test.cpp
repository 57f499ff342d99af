/*
 * Checks how list-directed output lays items out in records. A record starts with one blank and
 * then has 79 columns for items. An integer usually takes 11 columns and a real 15, with one more
 * blank when a number follows a number; texts are written as they are. A number that does not fit
 * moves whole to the next record, while a text is split. The helper written() sends the items to a
 * RecordingSink and returns the records it collected.
 */
#include "record_io/free_form_output.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace precipconv {
namespace {

// Keeps every ended record; a record still open at the end shows as "open:".
class RecordingSink : public RecordSink {
 public:
  void append(std::string_view chars) override { current_.append(chars); }
  // Stores the record even when it is empty, so a superfluous end of record shows up in the
  // comparison.
  void end_record() override {
    records_.push_back(current_);
    current_.clear();
  }
  void stay() override { stayed_ = true; }
  IoStatus status() const override { return io_status::done; }

  // The "open:" entry makes a missing final end_record fail the comparison.
  std::vector<std::string> records() const {
    std::vector<std::string> all = records_;
    if (!current_.empty()) all.push_back("open:" + current_);
    return all;
  }
  bool stayed() const { return stayed_; }

 private:
  std::vector<std::string> records_;
  std::string current_;
  bool stayed_ = false;
};

// The list's items live until the end of the calling expression, so the span over them stays valid
// for the write. The sink must not be told to stay, because free-form output ends its last record.
std::vector<std::string> written(std::initializer_list<OutItem> items) {
  RecordingSink sink;
  write_free_form_items(sink, std::span<const OutItem>(items.begin(), items.size()));
  EXPECT_FALSE(sink.stayed());
  return sink.records();
}

using Records = std::vector<std::string>;

std::string blanks(std::size_t n) { return std::string(n, ' '); }

TEST(FreeFormOutput, NoItemsWriteTheSingleBlank) {
  RecordingSink sink;
  write_free_form_items(sink, {});
  EXPECT_EQ(sink.records(), Records{" "});
}

TEST(FreeFormOutput, TextThenNumberHasNoBlankBetween) {
  EXPECT_EQ(written({"File Conversion Error, Code =", std::int16_t{3}}),
            Records{" File Conversion Error, Code =          3"});
  EXPECT_EQ(written({"File Conversion Error, Code =", std::int16_t{12}}),
            Records{" File Conversion Error, Code =         12"});
  EXPECT_EQ(written({std::int32_t{3}, "abc"}), Records{" " + blanks(10) + "3abc"});
}

TEST(FreeFormOutput, TextsFollowEachOtherWithTrailingBlanksKept) {
  EXPECT_EQ(written({"3 = NOAA Release B/Condensed or Basic Sequential", " Format"}),
            Records{" 3 = NOAA Release B/Condensed or Basic Sequential Format"});
  EXPECT_EQ(written({"ab  ", std::int16_t{5}}), Records{" ab  " + blanks(10) + "5"});
  EXPECT_EQ(written({OutItem::characters("xyz"), "!"}), Records{" xyz!"});
}

// The first number has no extra blank: 11 columns, then 12 for each further integer. The real at
// the end takes 16, which is 6 blanks and the 10 characters of 123.456000.
TEST(FreeFormOutput, ANumberAfterANumberGetsOneMoreBlank) {
  EXPECT_EQ(written({std::int16_t{1}, std::int16_t{2}, std::int16_t{3}, std::int16_t{4}, std::int16_t{5},
                     std::int16_t{6}}),
            Records{" " + blanks(10) + "1" + blanks(11) + "2" + blanks(11) + "3" + blanks(11) + "4" + blanks(11) +
                    "5" + blanks(11) + "6"});
  EXPECT_EQ(written({0.5f, std::int32_t{2}, 123.456f}),
            Records{"    5.000000E-01" + blanks(11) + "2" + blanks(6) + "123.456000"});
}

// The extra blank between numbers also appears between the repeats of a single item.
TEST(FreeFormOutput, ANumberRepeatedByCountIsThatManyItems) {
  OutItem twice(std::int16_t{7});
  twice.count = 2;
  EXPECT_EQ(written({twice}), Records{" " + blanks(10) + "7" + blanks(11) + "7"});
}

TEST(FreeFormOutput, AnInt64TakesElevenColumnsOrAsManyAsItsDigitsNeed) {
  // The smallest value is written as a subtraction because 9223372036854775808 is too large for a
  // signed 64-bit literal. It needs 20 columns and has the separating blank in front.
  EXPECT_EQ(written({std::int64_t{42}, std::int64_t{-9223372036854775807 - 1}}),
            Records{" " + blanks(9) + "42 -9223372036854775808"});
}

TEST(FreeFormOutput, ANumberThatDoesNotFitStartsANewRecord) {
  const std::string text68(68, 'x');
  const std::string text69(69, 'y');
  const std::string int5 = blanks(10) + "5";
  // 68 + 11 is exactly the 79 columns.
  EXPECT_EQ(written({std::string_view{text68}, std::int16_t{5}}), Records{" " + text68 + int5});
  // 69 + 11 is 80, one column too many, so the number starts a new record with its full 11
  // columns.
  EXPECT_EQ(written({std::string_view{text69}, std::int16_t{5}}), (Records{" " + text69, " " + int5}));
  // Behind a number the blank counts too; in the new record it is left out.
  const std::string text67(67, 'z');
  EXPECT_EQ(written({std::string_view{text67}, std::int16_t{5}, std::int16_t{6}}),
            (Records{" " + text67 + int5, " " + blanks(10) + "6"}));
  // Seven integers: 11 + 6 x 12 = 83 columns, so the seventh wraps.
  const std::string one = blanks(10) + "1";
  const std::string next = blanks(11) + "1";
  EXPECT_EQ(written({1, 1, 1, 1, 1, 1, 1}), (Records{" " + one + next + next + next + next + next, " " + one}));
  // A real needs 15 columns (16 behind a number).
  const std::string text64(64, 'r');
  EXPECT_EQ(written({std::string_view{text64}, 1.0f}), Records{" " + text64 + "       1.000000"});
  const std::string text65(65, 'r');
  EXPECT_EQ(written({std::string_view{text65}, 1.0f}), (Records{" " + text65, " " + std::string("       1.000000")}));
}

// 79 characters fill a record without leaving an empty one behind it; the 80th goes to the next
// record after that record's own leading blank.
TEST(FreeFormOutput, ALongTextIsSplitAcrossRecords) {
  const std::string text79(79, 'a');
  EXPECT_EQ(written({std::string_view{text79}}), Records{" " + text79});
  const std::string text80 = text79 + "b";
  EXPECT_EQ(written({std::string_view{text80}}), (Records{" " + text79, " b"}));
  // A full record, then a text: the text starts the next record.
  EXPECT_EQ(written({std::string_view{text79}, "c"}), (Records{" " + text79, " c"}));
}

TEST(FreeFormOutput, ATextCrossingTwoRecordEndsGoesOnInThreeRecords) {
  std::string text;
  // The running alphabet makes a character lost or repeated at a record edge visible, which a
  // single repeated letter would show only through the length.
  for (int i = 0; i < 200; ++i) text += static_cast<char>('a' + i % 26);
  // 11 columns for the number leave 68 for the text, then 79, then the last 53
  // with a number right behind them.
  EXPECT_EQ(written({std::int32_t{9}, std::string_view{text}, std::int32_t{4}}),
            (Records{" " + blanks(10) + "9" + text.substr(0, 68), " " + text.substr(68, 79),
                     " " + text.substr(147) + blanks(10) + "4"}));
}

}  // namespace
}  // namespace precipconv
