// Station files written by NetcdfDayWriter, read back with the netCDF C
// library and ncdump.
#include <fcntl.h>
#include <netcdf.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "netcdf_output/netcdf_day_writer.h"
#include "netcdf_output/sample_record.h"
#include "output/calendar.h"

namespace precipconv {
namespace {

namespace fs = std::filesystem;
using testing::deliver_day;
using testing::feed_sample_record;
using testing::sample_days;

// A station file opened for reading; each accessor fails the test when the
// library does.
class ReadFile {
 public:
  // A failed open is reported with EXPECT because ASSERT returns from the function, which a
  // constructor does not allow. The later accessors then fail on the bad id as well.
  explicit ReadFile(const std::string& path) { EXPECT_EQ(nc_open(path.c_str(), NC_NOWRITE, &id_), NC_NOERR) << path; }
  ~ReadFile() {
    if (id_ >= 0) nc_close(id_);
  }
  // The object owns the open id; a copy would close it a second time.
  ReadFile(const ReadFile&) = delete;
  ReadFile& operator=(const ReadFile&) = delete;

  int variable(const char* name) const {
    int v = -1;
    EXPECT_EQ(nc_inq_varid(id_, name, &v), NC_NOERR) << name;
    return v;
  }
  // The length of the time dimension sizes the arrays that doubles and ints read into, so the read
  // calls have room for the whole variable.
  std::size_t days() const {
    int dim = -1;
    std::size_t length = 0;
    EXPECT_EQ(nc_inq_dimid(id_, "time", &dim), NC_NOERR);
    EXPECT_EQ(nc_inq_dimlen(id_, dim, &length), NC_NOERR);
    return length;
  }
  std::string text(const char* variable_name, const char* attribute) const {
    // A null variable name selects the attributes of the file itself.
    const int v = variable_name == nullptr ? NC_GLOBAL : variable(variable_name);
    // The length is asked for first because a text attribute is stored with a length and need not
    // end in a NUL.
    std::size_t length = 0;
    EXPECT_EQ(nc_inq_attlen(id_, v, attribute, &length), NC_NOERR) << attribute;
    std::string value(length, '\0');
    EXPECT_EQ(nc_get_att_text(id_, v, attribute, value.data()), NC_NOERR) << attribute;
    return value;
  }
  // per_day is the number of values a variable holds for one day: 24 for the hours, 2 for the
  // bounds, 1 otherwise. Value k of day d is then at d * per_day + k.
  std::vector<double> doubles(const char* name, std::size_t per_day = 1) const {
    std::vector<double> values(days() * per_day);
    // A record without days has nothing to read, and data() of an empty vector may be null.
    if (!values.empty()) {
      EXPECT_EQ(nc_get_var_double(id_, variable(name), values.data()), NC_NOERR) << name;
    }
    return values;
  }
  // The library converts the stored type to int, so the same accessor reads the byte status,
  // 16-bit hours and 32-bit hours.
  std::vector<int> ints(const char* name, std::size_t per_day = 1) const {
    std::vector<int> values(days() * per_day);
    if (!values.empty()) {
      EXPECT_EQ(nc_get_var_int(id_, variable(name), values.data()), NC_NOERR) << name;
    }
    return values;
  }
  std::vector<int> ints_attribute(const char* variable_name, const char* attribute) const {
    std::size_t length = 0;
    EXPECT_EQ(nc_inq_attlen(id_, variable(variable_name), attribute, &length), NC_NOERR) << attribute;
    std::vector<int> values(length);
    EXPECT_EQ(nc_get_att_int(id_, variable(variable_name), attribute, values.data()), NC_NOERR) << attribute;
    return values;
  }
  bool has_attribute(const char* variable_name, const char* attribute) const {
    return nc_inq_attid(id_, variable(variable_name), attribute, nullptr) == NC_NOERR;
  }
  double double_attribute(const char* variable_name, const char* attribute) const {
    double value = 0;
    EXPECT_EQ(nc_get_att_double(id_, variable(variable_name), attribute, &value), NC_NOERR) << attribute;
    return value;
  }
  std::string station_id() const {
    // The library allocates the string, so it is copied into id before nc_free_string gives it
    // back.
    char* value = nullptr;
    EXPECT_EQ(nc_get_var_string(id_, variable("station_id"), &value), NC_NOERR);
    std::string id = value == nullptr ? "" : value;
    nc_free_string(1, &value);
    return id;
  }

 private:
  // Stays -1 until a file is open, which tells the destructor whether there is anything to close.
  int id_ = -1;
};

class StationFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run at the same time out of each other's
    // folders. A folder left by an earlier process with the same id is removed first.
    dir_ = fs::temp_directory_path() / ("precipconv_netcdf_" + std::to_string(getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  // The description is 21 characters and 43 blanks, a field of 64, so the tests also see the
  // trailing blanks go.
  static NetcdfDayWriter writer(const std::string& path, Units unit = Units::hundredths) {
    return NetcdfDayWriter(path, unit,
                           {"Station 42, leap days" + std::string(43, ' '), "in/st042.txt", "earthinfo",
                            "Earth Info. Format File", ""});
  }

  fs::path dir_;
};

// The library's default fill value for doubles marks a total that does not exist, which keeps a
// missing day apart from a dry day's 0.
const double fill = NC_FILL_DOUBLE;
const int lowest_int = std::numeric_limits<int>::min();
const int lowest_short = std::numeric_limits<short>::min();

TEST_F(StationFile, HoldsEveryDayOfTheSpanWithItsStatusHoursAndTotals) {
  const std::string file = path("sample.nc");
  NetcdfDayWriter sink = writer(file);
  const std::int32_t first = day_number(2000, 2, 27);
  feed_sample_record(sink, first);

  ReadFile nc(file);
  ASSERT_EQ(nc.days(), std::size_t{sample_days});
  EXPECT_EQ(nc.text("time", "calendar"), "standard");
  std::vector<int> expected_time;
  // The standard axis starts on 1 March 1900, day 61. 27 February 2000 is day 36583, so the first
  // value is 36522 and the others follow without a gap, missing days included.
  for (int i = 0; i < sample_days; ++i) expected_time.push_back(first - 61 + i);
  EXPECT_EQ(nc.ints("time"), expected_time);
  // Status 0 is wet, 1 dry and 2 missing.
  EXPECT_EQ(nc.ints("day_status"), (std::vector<int>{0, 1, 0, 2, 2, 0}));
  // 17 is 5 + 12 and 30 is 1 + 29. The total on 29 February is the 7 of its hours; the stated 9
  // does not replace it and goes to its own variable.
  EXPECT_EQ(nc.doubles("daily_precipitation"), (std::vector<double>{17, 0, 7, fill, fill, 30}));
  EXPECT_EQ(nc.doubles("stated_daily_precipitation"), (std::vector<double>{fill, fill, 9, fill, fill, fill}));

  const std::vector<int> hourly = nc.ints("precipitation", hours_per_day);
  // Hours of a delivered day that the table does not list are 0, while a missing day has the fill
  // value in all 24.
  std::vector<int> expected(hourly.size(), 0);
  // Hours that all fit 16 bits are stored so, with the lowest short as fill.
  std::fill(expected.begin() + 3 * 24, expected.begin() + 5 * 24, lowest_short);
  for (const testing::SampleHour& h : testing::sample_wet_hours) {
    // The hours lie day after day, 24 to a row: offset 5, hour 2 is at 5 * 24 + 1 = 121.
    expected[static_cast<std::size_t>(h.day_offset) * 24 + h.hour - 1] = h.value;
  }
  EXPECT_EQ(hourly, expected);
  EXPECT_EQ(nc.ints_attribute("precipitation", "_FillValue"), std::vector<int>{lowest_short});

  // The id is the input file's base name without its extension.
  EXPECT_EQ(nc.station_id(), "st042");
  EXPECT_EQ(nc.text(nullptr, "description"), "Station 42, leap days");
  EXPECT_EQ(nc.text(nullptr, "input_file"), "in/st042.txt");
  EXPECT_EQ(nc.text(nullptr, "input_format"), "earthinfo");
  EXPECT_EQ(nc.text(nullptr, "input_format_description"), "Earth Info. Format File");
}

TEST_F(StationFile, A29February1900TakesTheJulianCalendar) {
  const std::string file = path("julian.nc");
  NetcdfDayWriter sink = writer(file);
  feed_sample_record(sink, day_number(1900, 2, 27));
  ReadFile nc(file);
  EXPECT_EQ(nc.text("time", "calendar"), "julian");
  EXPECT_EQ(nc.text("time", "units"), "days since 1900-01-01 00:00:00");
  // The Julian epoch is day 1. 27 February 1900 is day 58 and gives 57; 29 February, which the
  // standard calendar lacks, gives 59, and 1 March 60.
  EXPECT_EQ(nc.ints("time"), (std::vector<int>{57, 58, 59, 60, 61, 62}));
}

TEST_F(StationFile, AmountsAreInTheChosenUnit) {
  // The hours stay hundredths with a scale factor; the daily totals are the
  // unit's values.
  struct Case {
    Units unit;
    std::string_view units;
    double scale_factor;  // 0: none
    double total_of_30;
  };
  // The stored hour stays 29 in each unit; a reader multiplies it by the scale factor, so it means
  // 0.29 in or 7.366 mm. The totals carry no such factor: 30 hundredths are written as 0.3 or
  // 7.62.
  const Case cases[] = {{Units::hundredths, "0.01 in", 0, 30.0},
                        {Units::inches, "in", 0.01, 0.3},
                        {Units::millimetres, "mm", 0.254, 7.62}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    // The unit names the file, so each case writes its own.
    const std::string file = path(std::string(c.units) + ".nc");
    NetcdfDayWriter sink = writer(file, c.unit);
    feed_sample_record(sink, day_number(2000, 2, 27));
    ReadFile nc(file);
    for (const char* name : {"precipitation", "daily_precipitation", "stated_daily_precipitation"}) {
      EXPECT_EQ(nc.text(name, "units"), c.units) << name;
    }
    EXPECT_EQ(nc.ints("precipitation", hours_per_day)[5 * 24 + 1], 29);
    // Plain hundredths must have no scale factor at all, not one of 1.
    EXPECT_EQ(nc.has_attribute("precipitation", "scale_factor"), c.scale_factor != 0);
    if (c.scale_factor != 0) {
      EXPECT_EQ(nc.double_attribute("precipitation", "scale_factor"), c.scale_factor);
    }
    EXPECT_EQ(nc.doubles("daily_precipitation")[5], c.total_of_30);
  }
}

TEST_F(StationFile, OutOfOrderDaysArePlacedOnTheAxisAndALaterDeliveryWins) {
  // Earth Info takes days in file order: a day may come back or come twice,
  // and a gap the conversion did not report is missing all the same.
  const std::string file = path("order.nc");
  NetcdfDayWriter sink = writer(file);
  const std::int32_t first = day_number(1991, 9, 1);
  std::array<std::int32_t, hours_per_day> hours{};
  hours[0] = 4;
  // This day comes first in the file order but last on the axis, so the axis has to grow backwards
  // when the next delivery arrives.
  deliver_day(sink, first + 3, hours);
  hours[0] = 0;
  deliver_day(sink, first, hours);
  hours[5] = 6;
  // The second delivery replaces the first as a whole: hour 1 goes from 4 back to 0 and hour 6
  // holds 6, so the total is 6 and not 10.
  deliver_day(sink, first + 3, hours);
  sink.finish();

  ReadFile nc(file);
  EXPECT_EQ(nc.days(), std::size_t{4});
  // Offsets 1 and 2 were neither delivered nor reported, and still read as missing.
  EXPECT_EQ(nc.ints("day_status"), (std::vector<int>{1, 2, 2, 0}));
  EXPECT_EQ(nc.doubles("daily_precipitation"), (std::vector<double>{0, fill, fill, 6}));
}

TEST_F(StationFile, ADayBackAfterAMissingRunLongerThanABlockWins) {
  const std::string file = path("back.nc");
  NetcdfDayWriter sink = writer(file);
  const std::int32_t first = day_number(1960, 1, 1);
  std::array<std::int32_t, hours_per_day> hours{};
  hours[0] = 1;
  deliver_day(sink, first, hours);
  // Twenty years of this calendar are 7305 days, so a run of 20000 spans more than two such blocks
  // before the first day comes back.
  sink.take_missing(first + 1, 20000);
  hours[0] = 2;
  deliver_day(sink, first, hours);
  sink.finish();

  ReadFile nc(file);
  ASSERT_EQ(nc.days(), std::size_t{20001});
  const std::vector<double> totals = nc.doubles("daily_precipitation");
  EXPECT_EQ(totals.front(), 2);
  // The other 20000 days must all keep the fill value, so the returning day changes its own place
  // and no other.
  EXPECT_EQ(std::count(totals.begin() + 1, totals.end(), fill), 20000);
}

TEST_F(StationFile, TheHoursFillValueIsNoHourOfTheInput) {
  // A storm file may hold the lowest int32 as a value: the fill value moves
  // past it, so that hour still reads as delivered and a missing day as
  // missing.
  const std::string file = path("fill.nc");
  NetcdfDayWriter sink = writer(file);
  std::array<std::int32_t, hours_per_day> hours{};
  // These values do not fit 16 bits, so the hours are stored as 32-bit integers. The lowest value
  // and the next are taken, which leaves lowest_int + 2 as the first free one; the hour at
  // lowest_int + 3 shows that the search stops there.
  hours[0] = lowest_int;
  hours[1] = lowest_int + 1;
  hours[2] = lowest_int + 3;
  deliver_day(sink, 1000, hours);
  sink.take_missing(1001, 1);
  sink.finish();

  ReadFile nc(file);
  const int fill_value = lowest_int + 2;
  EXPECT_EQ(nc.ints_attribute("precipitation", "_FillValue"), std::vector<int>{fill_value});
  const std::vector<int> hourly = nc.ints("precipitation", hours_per_day);
  EXPECT_EQ(std::vector<int>(hourly.begin(), hourly.begin() + 3), (std::vector<int>{lowest_int, lowest_int + 1, lowest_int + 3}));
  // The second day is the missing one, so its 24 hours hold the moved fill value.
  EXPECT_EQ(std::count(hourly.begin() + 24, hourly.end(), fill_value), 24);
}

TEST_F(StationFile, ALongRecordIsWrittenBlockByBlock) {
  // More days than two blocks of twenty years hold, a missing run across the
  // first block's end.
  const std::string file = path("long.nc");
  NetcdfDayWriter sink = writer(file);
  const std::int32_t first = day_number(1950, 1, 1);
  const std::int32_t days = 16000;
  // The run covers offsets 7250 to 7349. Twenty years are 7305 days, so the end of a first block
  // of that size falls inside it.
  const auto missing = [](std::int32_t i) { return i >= 7250 && i < 7350; };
  std::array<std::int32_t, hours_per_day> hours{};
  for (std::int32_t i = 0; i < days; ++i) {
    // The run is reported once, at its first day; the loop then passes over the rest of it.
    if (i == 7250) sink.take_missing(first + i, 100);
    if (missing(i)) continue;
    // Only hour 24 is set, so the day's total is i % 7 and every seventh delivered day is dry.
    hours[23] = i % 7;
    deliver_day(sink, first + i, hours);
  }
  sink.finish();

  ReadFile nc(file);
  ASSERT_EQ(nc.days(), std::size_t{days});
  const std::vector<double> totals = nc.doubles("daily_precipitation");
  const std::vector<int> time = nc.ints("time");
  const std::vector<int> bounds = nc.ints("time_bnds", 2);
  for (std::int32_t i = 0; i < days; ++i) {
    const auto at = static_cast<std::size_t>(i);
    // ASSERT stops at the first wrong day; EXPECT could print thousands of failures for one shift
    // of the axis.
    ASSERT_EQ(time[at], first - 61 + i) << i;
    // The second bound of a day is the start of the next, one more than its time value.
    ASSERT_EQ(bounds[2 * at + 1], first - 60 + i) << i;
    ASSERT_EQ(totals[at], missing(i) ? fill : i % 7) << i;
  }
}

// A record that stops fitting the streamed file after blocks of it are
// written: the days so far are read back and the record is written whole,
// with the same values as had it been kept whole from the start.
TEST_F(StationFile, ARecordThatStopsFittingTheStreamKeepsEveryDay) {
  struct Case {
    const char* name;
    std::int32_t late_offset;  // the day delivered after the first 12000
    std::int32_t late_hour;    // its hour 1
    bool short_hours;          // the file's hours stay 16-bit
  };
  // Offset 10 was first delivered dry, as 10 % 5 is 0, and becomes wet with 3. Offset -5 moves the
  // start of the axis. 40000 is above 32767, the largest 16-bit value, so hours already written as
  // shorts must change their type.
  const Case cases[] = {{"a day delivered again", 10, 3, true},
                        {"a day before the first", -5, 4, true},
                        {"an hour beyond 16 bits", 12000, 40000, false}};
  const std::int32_t first = day_number(1950, 1, 1);
  const std::int32_t days = 16000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = path("late.nc");
    NetcdfDayWriter sink = writer(file);
    // What each day offset holds at the end: its hours and stated total.
    std::map<std::int32_t, std::pair<std::array<std::int32_t, hours_per_day>, std::int64_t>> expected;
    // Delivers a day and notes it in expected under the same offset. A second delivery overwrites
    // the entry, which is the rule the file must follow too. A stated total of 0 means that none
    // is passed.
    const auto deliver = [&](std::int32_t offset, std::array<std::int32_t, hours_per_day> hours, std::int64_t stated) {
      const StatedTotal total{0, stated};
      deliver_day(sink, first + offset, hours, stated != 0 ? &total : nullptr);
      expected[offset] = {hours, stated};
    };
    for (std::int32_t i = 0; i < days; ++i) {
      if (i == 12000) {
        std::array<std::int32_t, hours_per_day> late{};
        late[0] = c.late_hour;
        deliver(c.late_offset, late, 0);
        // In the third case the late day is day 12000 itself, so the regular delivery is left out;
        // it would replace the 40000.
        if (c.late_offset == i) continue;
      }
      if (i % 10 == 9) continue;  // gaps nobody reports
      std::array<std::int32_t, hours_per_day> hours{};
      // The wet hour moves through the day with i, so a row written to the wrong place shows. Day
      // 13 has 3 in its hour 14; a day whose offset divides by 5 is dry.
      hours[static_cast<std::size_t>(i) % hours_per_day] = i % 5;
      deliver(i, hours, i % 1000 == 1 ? 99 : 0);
    }
    sink.finish();

    ReadFile nc(file);
    // Offset 15999 is one of the gaps, so the last delivered day is 15998. The axis then has 15999
    // days, or 16004 when offset -5 opens it.
    const std::int32_t low = expected.begin()->first;
    const std::int32_t high = expected.rbegin()->first;
    ASSERT_EQ(nc.days(), static_cast<std::size_t>(high - low + 1));
    // One hour beyond 16 bits changes the type and the fill value for the whole file, not just for
    // its own day.
    const int hour_fill = c.short_hours ? lowest_short : lowest_int;
    EXPECT_EQ(nc.ints_attribute("precipitation", "_FillValue"), std::vector<int>{hour_fill});
    const std::vector<int> hourly = nc.ints("precipitation", hours_per_day);
    const std::vector<int> status = nc.ints("day_status");
    const std::vector<double> stated = nc.doubles("stated_daily_precipitation");
    const std::vector<int> time = nc.ints("time");
    for (std::int32_t offset = low; offset <= high; ++offset) {
      const auto at = static_cast<std::size_t>(offset - low);
      ASSERT_EQ(time[at], first - 61 + offset) << offset;
      const auto found = expected.find(offset);
      if (found == expected.end()) {
        ASSERT_EQ(status[at], 2) << offset;
        ASSERT_EQ(hourly[at * hours_per_day], hour_fill) << offset;
        continue;
      }
      const auto& [hours, stated_total] = found->second;
      ASSERT_EQ(std::vector<int>(hourly.begin() + static_cast<std::ptrdiff_t>(at * hours_per_day),
                                 hourly.begin() + static_cast<std::ptrdiff_t>((at + 1) * hours_per_day)),
                std::vector<int>(hours.begin(), hours.end()))
          << offset;
      // A day is wet when one of its hours is not 0; the stated total has no say in it.
      const bool wet = std::any_of(hours.begin(), hours.end(), [](std::int32_t h) { return h != 0; });
      ASSERT_EQ(status[at], wet ? 0 : 1) << offset;
      ASSERT_EQ(stated[at], stated_total != 0 ? static_cast<double>(stated_total) : fill) << offset;
    }
  }
}

TEST_F(StationFile, ARecordWithoutDaysHasAnEmptyTimeAxis) {
  const std::string file = path("empty.nc");
  NetcdfDayWriter sink = writer(file);
  // Finishing without a delivery still writes a complete file, whose axis has length 0.
  sink.finish();
  ReadFile nc(file);
  EXPECT_EQ(nc.days(), std::size_t{0});
  EXPECT_EQ(nc.text("time", "calendar"), "standard");
}

TEST_F(StationFile, CallersStationIdAndNonUtf8TextsAreStoredAsUtf8) {
  const std::string file = path("named.nc");
  // FC is a Latin-1 byte and no valid UTF-8, so each text gets U+FFFD in its place. The id given
  // here wins over the one the file name would yield.
  NetcdfDayWriter sink(file, Units::inches, {"Z\xFCrich", "z\xFCrich.txt", "noaa", "NOAA", "CH-\xFC"});
  sink.finish();
  ReadFile nc(file);
  EXPECT_EQ(nc.station_id(), "CH-\xEF\xBF\xBD");
  EXPECT_EQ(nc.text(nullptr, "description"), "Z\xEF\xBF\xBDrich");
  EXPECT_EQ(nc.text(nullptr, "input_file"), "z\xEF\xBF\xBDrich.txt");
}

TEST_F(StationFile, IsWrittenThroughTheDescriptorPathOfAnUnnamedFile) {
  // O_TMPFILE makes a file without a name in the given folder. Not every file system offers it,
  // hence the skip.
  const int fd = open(dir_.c_str(), O_TMPFILE | O_RDWR, 0600);
  if (fd < 0) GTEST_SKIP() << "O_TMPFILE not supported here";
  const std::string fd_path = "/proc/self/fd/" + std::to_string(fd);
  NetcdfDayWriter sink = writer(fd_path);
  feed_sample_record(sink, day_number(2000, 2, 27));
  // Given its name as the safe output does; the library cannot open the
  // descriptor path itself.
  const std::string named = path("linked.nc");
  // The descriptor path is a symbolic link, and AT_SYMLINK_FOLLOW makes linkat name the file
  // behind it instead of the link. The descriptor must still be open here, since an unnamed file
  // is gone once its last descriptor closes.
  ASSERT_EQ(linkat(AT_FDCWD, fd_path.c_str(), AT_FDCWD, named.c_str(), AT_SYMLINK_FOLLOW), 0);
  close(fd);
  ReadFile nc(named);
  EXPECT_EQ(nc.ints("day_status"), (std::vector<int>{0, 1, 0, 2, 2, 0}));
}

TEST_F(StationFile, SeveralFilesAreWrittenAtTheSameTime) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // t is captured by value because the loop changes it while the threads run. Each thread has
    // its own writer and path.
    threads.emplace_back([this, t] {
      NetcdfDayWriter sink = writer(path("thread" + std::to_string(t) + ".nc"));
      // Each record starts a week after the one before, so a mix-up between the files shows in the
      // first time value.
      feed_sample_record(sink, day_number(2000, 2, 27) + 7 * t);
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < 4; ++t) {
    ReadFile nc(path("thread" + std::to_string(t) + ".nc"));
    EXPECT_EQ(nc.ints("time").front(), day_number(2000, 2, 27) + 7 * t - 61);
  }
}

TEST_F(StationFile, FailuresThrowWithTheirReason) {
  // The writer is made outside the try block: a path that cannot be created is reported by finish,
  // not by the constructor.
  NetcdfDayWriter no_folder = writer(path("no/such/folder.nc"));
  try {
    no_folder.finish();
    ADD_FAILURE() << "no exception";
  } catch (const std::system_error& e) {
    EXPECT_EQ(e.code(), std::errc::no_such_file_or_directory);
    EXPECT_NE(std::string(e.what()).find("no/such/folder.nc: cannot create"), std::string::npos) << e.what();
  }

  NetcdfDayWriter beyond_calendar = writer(path("beyond.nc"));
  // 31 December 9999 is the last day the calendar takes, so a run of two days ends one day past
  // it. The write must fail and leave no file behind.
  beyond_calendar.take_missing(day_number(9999, 12, 31), 2);
  EXPECT_THROW(beyond_calendar.finish(), std::runtime_error);
  EXPECT_FALSE(fs::exists(path("beyond.nc")));
}

// The file is built in a temporary file in $TMPDIR that is gone however the
// write ends.
TEST_F(StationFile, ItsTemporaryFileIsGoneOnEveryEnding) {
  const char* old = std::getenv("TMPDIR");
  // The value is copied because setenv may invalidate the text getenv pointed to. Afterwards old
  // serves just to tell whether the variable was set.
  const std::string saved = old != nullptr ? old : "";
  const fs::path scratch = dir_ / "scratch";
  fs::create_directories(scratch);
  setenv("TMPDIR", scratch.c_str(), 1);
  {
    NetcdfDayWriter written = writer(path("written.nc"));
    feed_sample_record(written, day_number(2000, 2, 27));
    NetcdfDayWriter no_folder = writer(path("no/such/folder.nc"));
    deliver_day(no_folder, day_number(2000, 2, 27), {});
    EXPECT_THROW(no_folder.finish(), std::system_error);
    // This writer is never finished. 10000 days are more than twenty years, so it is destroyed in
    // the middle of a record that has outgrown one block.
    NetcdfDayWriter abandoned = writer(path("abandoned.nc"));
    for (std::int32_t i = 0; i < 10000; ++i) deliver_day(abandoned, day_number(1950, 1, 1) + i, {});
  }
  // Checked after the scope has closed, when the destructors of all three writers have run.
  EXPECT_TRUE(fs::is_empty(scratch));
  EXPECT_FALSE(fs::exists(path("abandoned.nc")));

  // A TMPDIR that does not exist makes the temporary file itself fail, and the message must say so
  // and not blame the output path.
  setenv("TMPDIR", (dir_ / "none").c_str(), 1);
  NetcdfDayWriter no_temporary = writer(path("no_temporary.nc"));
  try {
    no_temporary.finish();
    ADD_FAILURE() << "no exception";
  } catch (const std::system_error& e) {
    EXPECT_EQ(e.code(), std::errc::no_such_file_or_directory);
    EXPECT_NE(std::string(e.what()).find("cannot create a temporary file"), std::string::npos) << e.what();
  }
  if (old != nullptr)
    setenv("TMPDIR", saved.c_str(), 1);
  else
    unsetenv("TMPDIR");
}

// The header as ncdump shows it, special attributes (-s) included.
std::string ncdump_header(const std::string& file) {
  // The path is quoted for the shell that popen starts.
  const std::string command = std::string(PRECIPCONV_NCDUMP) + " -hs '" + file + "'";
  // pclose is the deleter, so the pipe is closed on return; when popen fails the pointer is null
  // and the text stays empty.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string text;
  std::array<char, 4096> buffer{};
  std::size_t got = 0;
  while (pipe && (got = fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0) text.append(buffer.data(), got);
  return text;
}

TEST_F(StationFile, NcdumpShowsTheCfLayout) {
  if (std::string_view(PRECIPCONV_NCDUMP).empty()) GTEST_SKIP() << "ncdump not found (netcdf-bin)";
  const std::string file = path("sample.nc");
  NetcdfDayWriter sink = writer(file);
  feed_sample_record(sink, day_number(2000, 2, 27));
  const std::string header = ncdump_header(file);
  const char* expected_lines[] = {
      "\ttime = UNLIMITED ; // (6 currently)",
      "\thour = 24 ;",
      "\tint time(time) ;",
      "\t\ttime:units = \"days since 1900-03-01 00:00:00\" ;",
      "\t\ttime:calendar = \"standard\" ;",
      "\t\ttime:bounds = \"time_bnds\" ;",
      "\tstring station_id ;",
      "\t\tstation_id:cf_role = \"timeseries_id\" ;",
      "\t\tprecipitation:standard_name = \"lwe_thickness_of_precipitation_amount\" ;",
      "\t\tprecipitation:units = \"0.01 in\" ;",
      "\tshort precipitation(time, hour) ;",
      "\t\tprecipitation:_FillValue = -32768s ;",
      "\t\tdaily_precipitation:_FillValue = 9.96920996838687e+36 ;",
      "\t\tprecipitation:_ChunkSizes = 6, 24 ;",
      "\t\tprecipitation:_DeflateLevel = 1 ;",
      "\t\tprecipitation:_Shuffle = \"true\" ;",
      "\t\tdaily_precipitation:cell_methods = \"time: sum\" ;",
      "\tbyte day_status(time) ;",
      "\t\tday_status:flag_values = 0b, 1b, 2b ;",
      "\t\tday_status:flag_meanings = \"wet dry missing\" ;",
      "\t\t:Conventions = \"CF-1.8\" ;",
      "\t\t:featureType = \"timeSeries\" ;",
      "\t\t:title = \"Station 42, leap days\" ;",
      "\t\t:_Format = \"netCDF-4\" ;",
  };
  for (const char* line : expected_lines) {
    // The added newline makes the match reach the end of the line, so a longer value with the same
    // beginning does not pass. The order of the lines is not checked.
    EXPECT_NE(header.find(std::string(line) + "\n"), std::string::npos) << line << "\nin:\n" << header;
  }
}

}  // namespace
}  // namespace precipconv
