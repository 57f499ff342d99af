// The Earth Info lane on its own: which lines it takes, and what it reads
// from them. That it gives the general path's bytes is shown by the fast
// lanes tests; here it must take the common lines rather than hand them all
// over, and hand over the lines whose reading it cannot prove.
#include <gtest/gtest.h>

#include <string>

#include "output/calendar.h"
#include "readers/earthinfo_lane.h"
#include "support/console_capture.h"

namespace precipconv {
namespace {

using testing::ConsoleCapture;

const std::string common_line =
    "050843|COOP|HOURLY|HPCP|01/02/1900|0.29||0.12||0.06||0.00||0.00||0.00||0.00||0.00||0.00||0.00||0.00||"
    "0.00||0.00||0.00||0.00||0.00||0.00||0.08||0.05||0.14||0.01||0.06||0.00||9.99||12.34||";

std::size_t taken(const std::string& buffered, std::size_t longest = 1024) {
  earthinfo::RecordValues values{};
  std::int32_t day = 0;
  return earthinfo::read_plain_day_line(buffered, longest, day, values);
}

TEST(EarthInfoLane, TakesCommonLinesWithTheirLineEnds) {
  ConsoleCapture session;
  earthinfo::RecordValues values{};
  std::int32_t day = 0;
  const std::string buffered = common_line + "\r\n" + common_line;
  EXPECT_EQ(earthinfo::read_plain_day_line(buffered, 1024, day, values), common_line.size() + 2);
  EXPECT_EQ(day, day_number(1900, 1, 2));
  const earthinfo::RecordValues expected = {29, 12, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                            0,  0,  0, 0, 8, 5, 14, 1, 6, 0, 999, 1234};
  EXPECT_EQ(values, expected);
  EXPECT_EQ(taken(common_line + "  text after the fields\n" + common_line), common_line.size() + 24);
}

TEST(EarthInfoLane, HandsOverLinesItCannotProve) {
  ConsoleCapture session;
  const std::string common = common_line + "\n";
  const auto with = [&common](std::size_t at, std::size_t length, const char* text) {
    return std::string(common).replace(at, length, text);
  };
  const struct {
    const char* name;
    std::string buffered;
    std::size_t longest;
  } rows[] = {
      {"no line end buffered", common_line, 1024},
      {"cut by the longest record", common, 180},
      {"CR in a leading field", with(3, 1, "\r"), 1024},
      {"CR among the date's columns", with(26, 1, "\r"), 1024},
      {"blank before a value", with(35, 0, " "), 1024},
      {"sign before a value", with(35, 0, "+"), 1024},
      {"empty value field", with(35, 4, ""), 1024},
      {"no empty field after a value", with(40, 1, ""), 1024},
      {"date with a blank", with(24, 1, " "), 1024},
      {"fields past column 256", with(0, 0, std::string(80, 'x').c_str()), 1024},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(taken(row.buffered, row.longest), 0u);
  }
}

// Every byte of the 24 hours' fields "d.dd||" replaced by each of the two
// bytes next to it that are not of its class ('/' and ':' beside a digit,
// the bars' '{' and '}'): no path of the lane may take the line.
TEST(EarthInfoLane, HandsOverHoursWithAByteJustOutsideItsClass) {
  ConsoleCapture session;
  const std::string common = common_line + "\n";
  const std::size_t hours_start = common.find("|0.29||") + 1;
  const std::string shape = "D.DD||";
  const std::string neighbours[] = {"/:", "-/", "/:", "/:", "{}", "{}"};
  for (std::size_t hour = 0; hour < 24; ++hour) {
    for (std::size_t place = 0; place < shape.size(); ++place) {
      for (const char odd : neighbours[place]) {
        std::string line = common;
        line[hours_start + hour * shape.size() + place] = odd;
        SCOPED_TRACE(::testing::Message() << "hour " << hour + 1 << ", place " << place << ", byte " << odd);
        EXPECT_EQ(taken(line), 0u);
      }
    }
  }
}

}  // namespace
}  // namespace precipconv
