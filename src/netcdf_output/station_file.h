#pragma once
// The layout of a station file, after the CF conventions' discrete sampling
// geometries (featureType timeSeries, one station):
//
//   dimensions: time (every day from the record's first to its last), hour = 24, nv = 2
//   int time(time)              days since an epoch, calendar "standard" or "julian" (time_axis.h)
//   int time_bnds(time, nv)     the day from its start to the next day's start
//   int hour(hour)              1 to 24; hour 1 is the first hour of the day
//   string station_id           cf_role = "timeseries_id"
//   int precipitation(time, hour)            the hours in hundredths, as the input gives them
//   double daily_precipitation(time)         the exact sum of the hours, cell_methods "time: sum"
//   double stated_daily_precipitation(time)  the input's stated total where it differs
//   byte day_status(time)                    0 wet, 1 dry, 2 missing
//
// The hours keep the input's whole hundredths, so nothing is rounded in the
// file; for inches and millimetres their scale_factor (0.01, 0.254) makes a
// reader such as xarray show them in that unit. Their fill value is the
// lowest int32, or the next one that no hour of the input holds. The daily
// amounts are doubles in the chosen unit, correctly rounded (a sum of 24
// hours may not fit an int32), with the fill value 9.96921e36. Amounts of
// missing days are the fill value; xarray shows them as NaN. Hours are
// int32 rather than double also because deflate takes most of the time of
// writing, and half the bytes take half of it.
//
// Two ways build the same file. The common record, days delivered in order
// whose hours fit the storage chosen before the first day, is streamed: its
// days go into the file a block of twenty years at a time as they arrive, so
// the memory does not grow with the record. A record that arrives otherwise
// (a day back or twice, an hour that does not fit, a day outside the
// calendar) is kept whole in a DayRecord and written at the end.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "netcdf_output/amount_unit.h"
#include "netcdf_output/day_record.h"
#include "netcdf_output/netcdf_day_writer.h"
#include "netcdf_output/netcdf_file.h"
#include "netcdf_output/scratch_file.h"

namespace precipconv {

// Writes the whole record into a new station file named `name` in messages.
ScratchFile write_station_file(const std::string& name, Units unit, const StationAttributes& attributes,
                               const DayRecord& record);

// How the hours are stored: the variable's type and its fill value.
struct HourStorage {
  int type;
  std::int32_t fill;
};

struct StationVariables {
  int time, time_bounds, hour, station, hourly, daily, stated, status;
};

// A station file being built in a scratch file: the definitions and the
// station's own values are in from the start, the days go in block by block,
// and the time axis, which the record's span decides, at the end.
class StationFileBuilder {
 public:
  StationFileBuilder(const std::string& name, Units unit, const StationAttributes& attributes, std::size_t chunk_days,
                     HourStorage hours);
  NetcdfFile& file() { return file_; }
  const StationVariables& variables() const { return variables_; }
  // Puts the time axis of the days first to last (none when first > last)
  // and closes the file, whose bytes the returned file then holds.
  ScratchFile finish(std::int32_t first, std::int32_t last);

 private:
  ScratchFile scratch_;
  NetcdfFile file_;
  StationVariables variables_;
};

// The values of up to one block of days as they go into the file; a block
// serves every stretch of the record in turn, so its buffers are allocated
// once.
class DayBlock {
 public:
  explicit DayBlock(HourStorage hours) : hours_(hours) {}

  // Starts the `days` days from day `first` on, all missing.
  void reset(std::int32_t first, std::size_t days);
  std::int32_t first() const { return first_; }
  // Places a day; days come in order of their numbers (a day again may
  // follow itself, and replaces it).
  void place(std::int32_t number, HourValues hours, std::int64_t hours_sum, bool wet,
             std::optional<std::int64_t> stated, Units unit);
  // Makes the days before the `end`th that no place() reached missing.
  void mark_missing_until(std::size_t end);
  // Writes the block's first `days` days at `offset` of the time axis.
  void write(StationFileBuilder& builder, std::size_t offset, std::size_t days);
  // Reads back the hours and states of the `days` days from day `first`, at
  // `offset` of the time axis.
  void read(StationFileBuilder& builder, std::size_t offset, std::int32_t first, std::size_t days);
  // Adds the days of the first `days` that are not missing to `record`;
  // `stated` holds the stated totals by day number, in order.
  void replay_into(DayRecord& record, std::size_t days,
                   const std::vector<std::pair<std::int32_t, std::int64_t>>& stated) const;

 private:
  // The hours of day i, from whichever buffer holds them.
  std::array<std::int32_t, hours_per_day> hours_of(std::size_t i) const;

  HourStorage hours_;
  std::int32_t first_ = 0;
  // The days before this index are placed or marked missing; the buffers
  // keep their size from block to block and are not cleared in between.
  std::size_t marked_ = 0;
  // The hours go into short_hourly_ while narrow_ (a file of 16-bit hours,
  // which the library would otherwise convert value by value with a range
  // test each), else into hourly_.
  bool narrow_ = false;
  std::vector<std::int32_t> hourly_;
  std::vector<std::int16_t> short_hourly_;
  std::vector<double> daily_;
  std::vector<double> stated_;
  std::vector<signed char> status_;
};

// A record streamed into its file. Before each day or missing run the writer
// asks whether the stream takes it; when not, it moves the days so far into a
// DayRecord and goes on with that.
class StationFileStream {
 public:
  StationFileStream(std::string name, Units unit, StationAttributes attributes);
  ~StationFileStream();
  StationFileStream(const StationFileStream&) = delete;
  StationFileStream& operator=(const StationFileStream&) = delete;

  bool takes(const Day& day) const;
  bool takes_missing(std::int32_t first, std::int32_t count) const;
  void add_day(const Day& day);
  void add_missing(std::int32_t first, std::int32_t count);
  // Adds the days taken so far to the empty `record` and drops the file.
  void move_into(DayRecord& record);
  ScratchFile finish();

 private:
  bool covers_from_next(std::int32_t first, std::int64_t last) const;
  // Makes the block hold `day`, writing the blocks before it.
  void advance_to(std::int32_t day);
  void write_block(std::size_t days, std::size_t chunk_days);

  std::string name_;
  Units unit_;
  StationAttributes attributes_;
  HourStorage storage_;
  std::int32_t highest_fitting_hour_;
  std::int32_t first_day_ = 0;  // 0 until a day or a missing run is taken
  std::int32_t next_day_ = 0;   // the day after the last one taken
  DayBlock block_;
  std::unique_ptr<StationFileBuilder> builder_;  // made when the first block is full
  std::vector<std::pair<std::int32_t, std::int64_t>> stated_;
};

}  // namespace precipconv
