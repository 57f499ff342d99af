// Records of value texts written to a file unit: one blank between values,
// continued on a further record beyond 500 characters.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "output/value_text.h"
#include "record_io/unit.h"
#include "support/console_capture.h"
#include "support/in_process.h"

namespace precipconv {
namespace {

using testing::ConsoleCapture;
using testing::read_file;
using testing::TempDir;

constexpr std::int16_t output_unit = 2;
constexpr std::string_view file_name = "values.txt";

class ValueLine : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(open_unit(output_unit, {file_name.data(), file_name.size()}, ExistenceRule::create_or_replace), 0);
  }
  void TearDown() override { close_unit(output_unit); }

  std::string written() {
    close_unit(output_unit);
    return read_file(std::string(file_name));
  }

  // Values joined by one blank, as the expected text of a record.
  static std::string joined(std::string_view text, int times) {
    std::string line;
    for (int i = 0; i < times; ++i) {
      if (i > 0) line += ' ';
      line += text;
    }
    return line;
  }

  TempDir dir;
  ConsoleCapture screen;
};

TEST_F(ValueLine, ValuesSeparatedByOneBlankWithNoneAtEitherEnd) {
  const float values[] = {1948.0f, 7.0f, 4.0f, 0.0f, 12.0f, -3.0f, 0.25f, 1.5e12f, 99.0f};
  write_value_line(output_unit, values, 8);
  EXPECT_EQ(written(), "1948 7 4 0 12 -3 .25 .150000E+13\r\n");
}

TEST_F(ValueLine, NoValuesWriteOneEmptyRecord) {
  const float values[] = {5.0f};
  write_value_line(output_unit, values, 0);
  write_value_line(output_unit, values, -1);
  write_value_line(output_unit, values, 1);
  EXPECT_EQ(written(), "\r\n\r\n5\r\n");
}

TEST_F(ValueLine, RecordsContinueWithABlankOnceTheyReach500Characters) {
  // Each value of 11 characters adds 12 with its separator: the buffer reaches
  // 500 at the 42nd value, and again at the 42nd value of the continuation.
  const std::vector<float> values(100, -2147483648.0f);
  write_value_line(output_unit, values, 100);
  const std::string v = "-2147483648";
  EXPECT_EQ(written(), joined(v, 42) + "\r\n " + joined(v, 42) + "\r\n " + joined(v, 16) + "\r\n");
}

TEST_F(ValueLine, ARecordEndingAtTheLimitIsNotContinued) {
  // Values of one character: 250 of them fill the buffer to exactly 500.
  const std::vector<float> values(251, 1.0f);
  write_value_line(output_unit, values, 250);
  write_value_line(output_unit, values, 251);
  EXPECT_EQ(written(), joined("1", 250) + "\r\n" + joined("1", 250) + "\r\n 1\r\n");
}

}  // namespace
}  // namespace precipconv
