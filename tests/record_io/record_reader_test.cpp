// A record reader hands out the same records, and leaves its unit at the same
// place, whether the fast lanes read them or the general statements do: the
// lanes on and off, plain runs broken by records of other shapes, a step back
// over a record a lane read, and the unit read on after the reader's end.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "record_io/plain_fields.h"
#include "record_io/record_reader.h"
#include "record_io/transfer.h"
#include "record_io/unit.h"
#include "support/console_capture.h"
#include "support/conversion_texts.h"
#include "support/in_process.h"

namespace precipconv {
namespace {

using testing::ConsoleCapture;
using testing::name_of;
using testing::TempDir;
using testing::write_file;

constexpr std::int16_t input_unit = 1;

class RecordReaderTest : public ::testing::TestWithParam<bool> {
 protected:
  // The unit holds nothing before its first read: the reader reads a title
  // line first through the general read, and the lanes then see what it
  // buffered.
  void open(std::string_view bytes) {
    write_file("in.txt", "title\n" + std::string(bytes));
    ASSERT_EQ(open_unit(input_unit, name_of("in.txt"), ExistenceRule::must_exist), 0);
  }
  bool lanes_on() const { return GetParam(); }

  TempDir dir;
  ConsoleCapture screen{{}, false, {}, GetParam()};
};

std::uint64_t line_of(RecordReader& reader) { return unit_position(reader.unit()).record; }

TEST_P(RecordReaderTest, RunsOfPlainRecordsHandOverToTheGeneralReadAndBack) {
  open("12\n345\n7\n8,9\n  -6 /\n1234567\n,\n40\n");
  RecordReader reader(input_unit);
  reader.read_free_form({});
  std::array<std::int32_t, 8> values{};
  std::size_t read = 0;
  std::vector<std::uint64_t> lines;
  while (read < values.size()) {
    const std::size_t run = reader.read_plain_integer_records(std::span(values).subspan(read));
    if (run > 0) {
      read += run;
      lines.push_back(line_of(reader));
      continue;
    }
    ASSERT_EQ(reader.read_free_form({values[read]}, with_status), io_status::done);
    ++read;
    lines.push_back(line_of(reader));
  }
  EXPECT_EQ(values, (std::array<std::int32_t, 8>{12, 345, 7, 8, -6, 1234567, 0, 40}));
  EXPECT_EQ(lines.back(), 9u);
  // With the lanes on, runs of several records; off, one record a read.
  EXPECT_EQ(lines.size() < values.size(), lanes_on());
  EXPECT_EQ(reader.read_free_form({values[0]}, with_status), io_status::end_of_file);
}

TEST_P(RecordReaderTest, ShortIntegerRunsStopWhereTheirCallerSays) {
  open("9 1 5\n9 2 60\n9 25 0\n8 901 1 4\n9 1 1\n10\n");
  RecordReader reader(input_unit);
  reader.read_free_form({});
  std::vector<std::int16_t> hours;
  const auto each = [&hours](const std::array<std::int16_t, 3>& fields) {
    hours.push_back(fields[1]);
    return fields[1] != 25;
  };
  const bool run_ended_by_shape = reader.read_short_integer_run<3>(each);
  if (lanes_on()) {
    EXPECT_FALSE(run_ended_by_shape);
    EXPECT_EQ(hours, (std::vector<std::int16_t>{1, 2, 25}));
    EXPECT_EQ(line_of(reader), 4u);
  } else {
    EXPECT_TRUE(run_ended_by_shape);
    EXPECT_TRUE(hours.empty());
    EXPECT_EQ(line_of(reader), 1u);
  }
}

TEST_P(RecordReaderTest, AStepBackReadsAgainTheRecordALaneRead) {
  open("8 901 1 4\n9 1 5\n9 2 6\n9 3 7\n");
  {
    RecordReader reader(input_unit);
    reader.read_free_form({});
    std::int16_t code = 0;
    if (!reader.read_plain_integer_record(std::span(&code, 1))) reader.read_free_form({code});
    EXPECT_EQ(code, 8);
    reader.back_up_record();
    std::array<std::int16_t, 4> fields{};
    const auto any = [](const std::array<std::int16_t, 4>&) { return true; };
    if (!reader.read_short_integers(fields, any))
      reader.read_free_form({fields[0], fields[1], fields[2], fields[3]});
    EXPECT_EQ(fields, (std::array<std::int16_t, 4>{8, 901, 1, 4}));
  }
  // The reader's end leaves the unit after the records it read.
  std::array<std::int16_t, 3> hour{};
  read_free_form(input_unit, {hour[0], hour[1], hour[2]});
  EXPECT_EQ(hour, (std::array<std::int16_t, 3>{9, 1, 5}));
  EXPECT_EQ(unit_position(input_unit).record, 3u);
}

TEST_P(RecordReaderTest, AShortRecordThatIsNotWantedIsLeftToTheNextRead) {
  open("4 902 1 1\n9 1 29\n9 2 12\n9 3 6\n");
  RecordReader reader(input_unit);
  reader.read_free_form({});
  std::array<std::int16_t, 4> fields{};
  const auto day_record = [](const std::array<std::int16_t, 4>& f) { return f[0] == 8; };
  EXPECT_FALSE(reader.read_short_integers(fields, day_record));
  EXPECT_EQ(line_of(reader), 1u);
  std::array<std::int16_t, 5> period{};
  reader.read_free_form({period[0], period[1], period[2], period[3], period[4]});
  EXPECT_EQ(period, (std::array<std::int16_t, 5>{4, 902, 1, 1, 9}));
  EXPECT_EQ(line_of(reader), 3u);
}

TEST_P(RecordReaderTest, IntegerFieldsAndLinesExaminedInPlace) {
  open("48 7 4 1  10  10\nrest of it\n");
  RecordReader reader(input_unit);
  reader.read_free_form({});
  constexpr PlainFields fields = {2, 2, 2, 2, 4, 4};
  constexpr Layout layout = make_layout("4I2, 2I4");
  std::array<std::int16_t, 6> f{};
  if (!reader.read_plain_integer_fields(fields, f)) {
    ASSERT_EQ(reader.read_fields(layout, {f[0], f[1], f[2], f[3], f[4], f[5]}, with_status), io_status::done);
  }
  EXPECT_EQ(f, (std::array<std::int16_t, 6>{48, 7, 4, 1, 10, 10}));
  const std::string_view buffered = reader.buffered_lines();
  EXPECT_EQ(buffered.starts_with("rest of it\n"), lanes_on());
  if (lanes_on()) reader.accept_line(11);
  EXPECT_EQ(line_of(reader), lanes_on() ? 3u : 2u);
}

INSTANTIATE_TEST_SUITE_P(LanesOnAndOff, RecordReaderTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "on" : "off"; });

}  // namespace
}  // namespace precipconv
