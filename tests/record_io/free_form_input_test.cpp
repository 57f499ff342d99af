/*
 * Checks how list-directed input turns records into item values: separators, nulls, repeat counts,
 * the slash, quoted text and errors. A ListSource plays the unit and counts how often it is asked
 * for a record; read_free_form_items pulls records from it until the items are filled, a slash
 * ends the read or a status stops it. Items are preset with a marker, so the tables can tell a
 * null or an unreached item from an assigned one. Most integer rules run through check_int16_rows,
 * which compares status, values and the number of records asked for.
 */
#include "record_io/free_form_input.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace precipconv {
namespace {

// Hands out a list of records the way a unit does: each record is a view into
// one buffer that the next record overwrites. `failure` stands in for a read
// error at the record numbered `failing_record` (0 for none).
class ListSource : public RecordSource {
 public:
  // With the default of 0 no call fails, because the counter is already 1 when the first call
  // compares it.
  explicit ListSource(std::vector<std::string> records, int failing_record = 0, IoStatus failure = 0)
      : records_(std::move(records)), failing_record_(failing_record), failure_(failure) {}

  IoStatus next_record(std::string_view& record) override {
    // Counts before anything can return, so a call that ends in a failure or at the end of the
    // list counts too. One record followed by the end of the file is therefore 2 calls.
    ++calls;
    if (calls == failing_record_) return failure_;
    if (next_ == records_.size()) return io_status::end_of_file;
    // Copying into the one buffer spoils the view handed out before, so a reader that keeps
    // looking at an old record gets wrong text and fails its test.
    buffer_ = records_[next_++];
    record = buffer_;
    return io_status::done;
  }

  int calls = 0;

 private:
  std::vector<std::string> records_;
  std::size_t next_ = 0;
  int failing_record_;
  IoStatus failure_;
  std::string buffer_;
};

// The "|" before the bracket makes trailing blanks visible in the failure message.
std::string join(const std::vector<std::string>& records) {
  std::string text;
  for (const std::string& r : records) text += "[" + r + "|]";
  return text;
}

// Preset in every item: a value still equal to it was left unchanged.
constexpr std::int16_t unchanged = -999;

struct Int16Row {
  std::vector<std::string> records;
  std::vector<std::int16_t> expected;  // also fixes the number of items
  IoStatus status;
  // Number of next_record calls, the one that reports the end of the file included.
  int records_taken;
};

void check_int16_rows(const Int16Row* rows, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const Int16Row& row = rows[i];
    SCOPED_TRACE(join(row.records) + " into " + std::to_string(row.expected.size()) + " items");
    std::vector<std::int16_t> values(row.expected.size(), unchanged);
    std::vector<InItem> items;
    // The items write into the vector's elements, so the vector must not grow after this point.
    for (std::int16_t& v : values) items.emplace_back(v);
    ListSource source(row.records);
    EXPECT_EQ(read_free_form_items(source, items), row.status);
    EXPECT_EQ(values, row.expected);
    EXPECT_EQ(source.calls, row.records_taken);
  }
}

constexpr std::int16_t u = unchanged;

// Blanks and tabs separate values as a comma does, and empty or blank records are passed over
// while a value is still wanted. Values left over in the last record are not an error: one item
// takes the 4 from "4 1987 1".
TEST(FreeFormInput, SeparatorsAndRecords) {
  const Int16Row rows[] = {
      {{"4 1987 1"}, {4}, 0, 1},
      {{"", "5"}, {5}, 0, 2},
      {{"", "   ", "\t", "  7"}, {7}, 0, 4},
      {{"  1 ,  2  "}, {1, 2}, 0, 1},
      {{"1\t \t2"}, {1, 2}, 0, 1},
      {{"1,2,3"}, {1, 2, 3}, 0, 1},
      {{"1", "2 3"}, {1, 2, 3}, 0, 2},
      {{"1 2"}, {1, 2, u}, io_status::end_of_file, 2},
      {{}, {u}, io_status::end_of_file, 1},
      {{"", ""}, {u}, io_status::end_of_file, 3},
  };
  check_int16_rows(rows, std::size(rows));
}

// A comma with no value before it is a null, which uses up an item without changing it. A count
// with nothing behind its star stands for that many nulls: "2* 5" skips two items and gives 5 to
// the third. In "1," followed by ",2" the first comma closes the 1, so the second one makes a
// null.
TEST(FreeFormInput, NullValuesLeaveItemsUnchanged) {
  const Int16Row rows[] = {
      {{",9"}, {u, 9}, 0, 1},
      {{" , 9"}, {u, 9}, 0, 1},
      {{"1,,2"}, {1, u, 2}, 0, 1},
      {{",,3"}, {u, u, 3}, 0, 1},
      {{",,", "3"}, {u, u, 3}, 0, 2},
      {{"3*"}, {u, u, u}, 0, 1},
      {{"2* 5"}, {u, u, 5}, 0, 1},
      {{"3*,5"}, {u, u, u, 5}, 0, 1},
      // A comma after a value (also after a record end) is only its separator.
      {{"1 , 2"}, {1, 2}, 0, 1},
      {{"1", ",2"}, {1, 2}, 0, 2},
      {{"1,", "2"}, {1, 2}, 0, 2},
      {{"1,", ",2"}, {1, u, 2}, 0, 2},
  };
  check_int16_rows(rows, std::size(rows));
}

// A count larger than the number of items left is fine, even one beyond 64 bits.
// 18446744073709551617 is 2^64 + 1; if it wrapped to 1, the second item would stay empty and the
// read would run into the end of the file. Zero, a sign or a non-digit before the star is an
// error, and so is a second star.
TEST(FreeFormInput, RepeatCounts) {
  const Int16Row rows[] = {
      {{"3*1"}, {1, 1, 1}, 0, 1},
      {{"3*1"}, {1}, 0, 1},
      {{"2*7,3"}, {7, 7, 3}, 0, 1},
      {{"2*3 4"}, {3, 3, 4}, 0, 1},
      {{"1*-5"}, {-5}, 0, 1},
      {{"02*6"}, {6, 6}, 0, 1},
      {{"99999999999999999999999999*4"}, {4, 4}, 0, 1},
      {{"18446744073709551617*4"}, {4, 4}, 0, 1},
      {{"99999999999999999999999999*"}, {u, u}, 0, 1},
      {{"2*16#10"}, {16, 16}, 0, 1},
      {{"0*5"}, {u}, io_status::positive_integer_expected_in_repeat, 1},
      {{"00*5"}, {u}, io_status::positive_integer_expected_in_repeat, 1},
      {{"-2*5"}, {u}, io_status::positive_integer_expected_in_repeat, 1},
      {{"+2*5"}, {u}, io_status::positive_integer_expected_in_repeat, 1},
      {{"a*5"}, {u}, io_status::positive_integer_expected_in_repeat, 1},
      {{"*5"}, {u}, io_status::positive_integer_expected_in_repeat, 1},
      {{"1 0*"}, {1, u}, io_status::positive_integer_expected_in_repeat, 1},
      {{"2**3"}, {u, u}, io_status::multiple_repeat_field, 1},
      {{"2*3*4"}, {u, u}, io_status::multiple_repeat_field, 1},
  };
  check_int16_rows(rows, std::size(rows));
}

// A slash ends the statement with status 0 and leaves the remaining items unchanged, without
// asking for further records: after "1 /" the 9 in the next record stays unread. It also closes
// the value right before it, as in "5/".
TEST(FreeFormInput, SlashEndsTheRead) {
  const Int16Row rows[] = {
      {{"5/"}, {5, u}, 0, 1},
      {{"/"}, {u, u}, 0, 1},
      {{"1 /", "9"}, {1, u}, 0, 1},
      {{"1,/"}, {1, u}, 0, 1},
      {{"", " /"}, {u}, 0, 2},
      {{"2*8/"}, {8, 8, u}, 0, 1},
      {{"2*/"}, {u, u, u}, 0, 1},
  };
  check_int16_rows(rows, std::size(rows));
}

// The range is that of the 16-bit item, so 32767 passes and 32768 is an overflow. A quoted value
// is refused for a number, with or without a repeat count.
TEST(FreeFormInput, BadNumbersStopAtTheFailingItem) {
  const Int16Row rows[] = {
      {{"1.5"}, {u}, io_status::invalid_integer, 1},
      {{"abc"}, {u}, io_status::invalid_integer, 1},
      {{"12abc"}, {u}, io_status::invalid_integer, 1},
      {{"40000"}, {u}, io_status::integer_overflow_on_input, 1},
      {{"-32768 32767"}, {-32768, 32767}, 0, 1},
      {{"32768"}, {u}, io_status::integer_overflow_on_input, 1},
      {{"'7'"}, {u}, io_status::invalid_number_in_input, 1},
      {{"2*'7'"}, {u, u}, io_status::invalid_number_in_input, 1},
      {{"16#1#2"}, {u}, io_status::multiple_radix_specifiers, 1},
      {{"37#1"}, {u}, io_status::illegal_radix_specifier, 1},
      // Items before the failure keep their new values, those after it their old ones.
      {{"1 x 3"}, {1, u, u}, io_status::invalid_integer, 1},
      {{"1 2*x"}, {1, u, u}, io_status::invalid_integer, 1},
  };
  check_int16_rows(rows, std::size(rows));
}

TEST(FreeFormInput, EveryItemKind) {
  std::int16_t small = unchanged;
  std::int32_t large = 0;
  float real = 0.0f;
  std::array<char, 6> text{};
  const InItem items[] = {InItem(small), InItem(large), InItem(real), InItem(text)};
  // The doubled quote inside the quoted text stands for one quote, giving the four characters
  // it's, which are then padded to 6 with blanks.
  ListSource source({"7 -2147483648 2.5 'it''s'"});
  EXPECT_EQ(read_free_form_items(source, items), 0);
  EXPECT_EQ(small, 7);
  EXPECT_EQ(large, -2147483648);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(real), std::bit_cast<std::uint32_t>(2.5f));
  EXPECT_EQ(std::string(text.data(), text.size()) + "|", "it's  |");
}

struct RealRow {
  std::string record;
  float expected;
  IoStatus status;
};

// A signed number right behind the digits acts as an exponent, so "1.5+3" is 1500. Digits and
// exponent are weighed together: 10^999 alone overflows, but with E-999 behind it the result is
// exactly 1. After a failure the item keeps its preset -777.
TEST(FreeFormInput, RealItems) {
  const std::string thousand_digits = "1" + std::string(999, '0');
  const RealRow rows[] = {
      {"1.5+3", 1500.0f, 0},
      {"25", 25.0f, 0},
      {"-.5", -0.5f, 0},
      {"2.5e1", 25.0f, 0},
      {thousand_digits + "E-999", 1.0f, 0},
      {thousand_digits, -777.0f, io_status::real_math_overflow},
      {".", -777.0f, io_status::invalid_real},
      {"-", -777.0f, io_status::invalid_real},
      {"1E39", -777.0f, io_status::real_math_overflow},
      {"'7'", -777.0f, io_status::invalid_number_in_input},
  };
  for (const RealRow& row : rows) {
    // Cut to 40 characters because two of the records carry a thousand digits.
    SCOPED_TRACE("[" + row.record.substr(0, 40) + "|]");
    float value = -777.0f;
    const InItem items[] = {InItem(value)};
    ListSource source({row.record});
    EXPECT_EQ(read_free_form_items(source, items), row.status);
    // Comparing bits demands the exact float and would also tell -0 from 0.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(value), std::bit_cast<std::uint32_t>(row.expected));
  }
}

struct TextRow {
  std::string record;
  std::string expected_first;  // with a "|" after the text
  std::string expected_second;
  IoStatus status;
};

// Texts are cut or padded to the item's 4 characters. An empty quoted text assigns blanks, whereas
// a null leaves the "=" marks. If the closing quote is missing, the reader asks for another record
// and meets the end of the file, but the first item has already received its characters. An
// unquoted star is taken as a repeat, so "a*b" fails on its count.
TEST(FreeFormInput, TextItems) {
  const TextRow rows[] = {
      {"abc de", "abc |", "de  |", 0},
      {"'abcdefgh' x", "abcd|", "x   |", 0},
      {"'a,/ b' 5", "a,/ |", "5   |", 0},
      {"'' 'x'", "    |", "x   |", 0},
      {"'''' ''''''", "'   |", "''  |", 0},
      {"2*'a b'", "a b |", "a b |", 0},
      {"2*xy", "xy  |", "xy  |", 0},
      {",'q'", "====|", "q   |", 0},
      {"ab,cd", "ab  |", "cd  |", 0},
      {"1.5 -3", "1.5 |", "-3  |", 0},
      {"'open", "open|", "====|", io_status::end_of_file},
      {"'it''", "it' |", "====|", io_status::end_of_file},
      {"a*b", "====|", "====|", io_status::positive_integer_expected_in_repeat},
  };
  for (const TextRow& row : rows) {
    SCOPED_TRACE("[" + row.record + "|]");
    std::array<char, 4> first;
    std::array<char, 4> second;
    first.fill('=');
    second.fill('=');
    const InItem items[] = {InItem(first), InItem(second)};
    ListSource source({row.record});
    EXPECT_EQ(read_free_form_items(source, items), row.status);
    EXPECT_EQ(std::string(first.data(), first.size()) + "|", row.expected_first);
    EXPECT_EQ(std::string(second.data(), second.size()) + "|", row.expected_second);
  }
}

// The count 4 spans two item descriptions: it fills the three array elements and then the single
// integer. Each letter is an item of length 1, so 'yz' gives just y and the second w of 2*w is
// left over.
TEST(FreeFormInput, ArrayElementsAreItems) {
  std::array<std::int16_t, 3> hours{unchanged, unchanged, unchanged};
  std::int16_t last = unchanged;
  std::array<char, 3> letters{'=', '=', '='};
  const InItem items[] = {InItem::elements(hours), InItem(last), InItem::characters(letters)};
  ListSource source({"4*9", "x 'yz' 2*w"});
  EXPECT_EQ(read_free_form_items(source, items), 0);
  EXPECT_EQ(hours, (std::array<std::int16_t, 3>{9, 9, 9}));
  EXPECT_EQ(last, 9);
  EXPECT_EQ(std::string(letters.data(), letters.size()) + "|", "xyw|");
}

// A read without items still uses up a record, so "1 2" is skipped and the next statement gets 3.
TEST(FreeFormInput, NoItemsTakeExactlyOneRecord) {
  ListSource source({"1 2", "3"});
  EXPECT_EQ(read_free_form_items(source, {}), 0);
  EXPECT_EQ(source.calls, 1);
  std::int16_t value = unchanged;
  const InItem items[] = {InItem(value)};
  EXPECT_EQ(read_free_form_items(source, items), 0);
  EXPECT_EQ(value, 3);

  ListSource empty({});
  EXPECT_EQ(read_free_form_items(empty, {}), io_status::end_of_file);
  EXPECT_EQ(empty.calls, 1);
}

// One item uses one of the three repeats. The other two must not leak into the next statement,
// which starts at the next record and reads 2 and 4.
TEST(FreeFormInput, RepeatCountDiesWithItsStatement) {
  ListSource source({"3*1", "2 4"});
  std::int16_t a = unchanged;
  std::int16_t b = unchanged;
  const InItem one[] = {InItem(a)};
  EXPECT_EQ(read_free_form_items(source, one), 0);
  EXPECT_EQ(a, 1);
  const InItem two[] = {InItem(a), InItem(b)};
  EXPECT_EQ(read_free_form_items(source, two), 0);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 4);
}

TEST(FreeFormInput, NullStateDiesWithItsStatement) {
  // The first statement ends right after a separating comma; the next one
  // starts afresh, so its leading comma is a null again.
  ListSource source({"1,", ",2"});
  std::int16_t a = unchanged;
  std::int16_t b = unchanged;
  const InItem one[] = {InItem(a)};
  EXPECT_EQ(read_free_form_items(source, one), 0);
  const InItem two[] = {InItem(a), InItem(b)};
  // The first statement set this to 1, so the marker is restored to make the null visible.
  a = unchanged;
  EXPECT_EQ(read_free_form_items(source, two), 0);
  EXPECT_EQ(a, unchanged);
  EXPECT_EQ(b, 2);
}

TEST(FreeFormInput, ReadErrorsComeBackAtOnce) {
  std::int16_t a = unchanged;
  std::int16_t b = unchanged;
  const InItem items[] = {InItem(a), InItem(b)};
  ListSource first_fails({"1", "2"}, 1, io_status::file_not_open_for_reading);
  EXPECT_EQ(read_free_form_items(first_fails, items), io_status::file_not_open_for_reading);
  EXPECT_EQ(a, unchanged);

  // The first record fills one item, and the failure comes when the second item needs another
  // record. The value already read stays.
  ListSource second_fails({"1", "2"}, 2, io_status::file_not_open_for_reading);
  EXPECT_EQ(read_free_form_items(second_fails, items), io_status::file_not_open_for_reading);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, unchanged);
}

}  // namespace
}  // namespace precipconv
