#include "netcdf_output/station_file.h"

#include <netcdf.h>

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>
#include <vector>

#include "netcdf_output/file_bytes.h"
#include "netcdf_output/netcdf_file.h"
#include "netcdf_output/time_axis.h"

namespace precipconv {

namespace {

// 31 December 9999, the end of the program's calendar: 8100 years from 1900
// with 2025 leap days.
constexpr std::int32_t last_calendar_day = 2958525;
// Days per chunk and per write: ten years, so a century is a few chunks and
// a block's buffers stay small however long the record.
constexpr std::size_t block_days = 3653;

constexpr double fill_amount = NC_FILL_DOUBLE;
constexpr std::int32_t lowest_int32 = std::numeric_limits<std::int32_t>::min();
constexpr signed char status_wet = 0;
constexpr signed char status_dry = 1;
constexpr signed char status_missing = 2;

struct Variables {
  int time, time_bounds, hour, station, hourly, daily, stated, status;
};

constexpr std::int32_t lowest_int16 = std::numeric_limits<std::int16_t>::min();
constexpr std::int32_t highest_int16 = std::numeric_limits<std::int16_t>::max();

// Hours in hundredths are stored as 16-bit integers where every hour and the
// fill value fit (the common record: half the bytes for deflate, which takes
// most of the time of writing), else as 32-bit ones. Scaled to inches or
// millimetres they stay 32-bit: a reader decodes 16-bit values with a scale
// factor in single precision, which would lose the exact decimals.
bool short_hours(const DayRecord& record, Units unit) {
  return unit == Units::hundredths && record.lowest_hour() > lowest_int16 && record.highest_hour() <= highest_int16;
}

// The fill value of the hours: the lowest int16 for short hours; else the
// lowest int32 that no delivered hour holds (the lowest int32 itself but for
// an input that has it).
std::int32_t hour_fill_value(const DayRecord& record, Units unit) {
  if (short_hours(record, unit)) return lowest_int16;
  if (record.lowest_hour() > lowest_int32) return lowest_int32;
  std::int32_t fill = lowest_int32;
  for (const std::int32_t value : record.distinct_hours()) {
    if (value != fill) break;
    ++fill;
  }
  return fill;
}

void put_amount_attributes(NetcdfFile& file, int variable, Units unit, std::string_view long_name) {
  file.put_text(variable, "long_name", long_name);
  file.put_text(variable, "units", unit_symbol(unit));
  file.put_text(variable, "coordinates", "station_id");
}

void put_double_fill(NetcdfFile& file, int variable) {
  const std::array<double, 1> fill{fill_amount};
  file.put_doubles(variable, "_FillValue", fill);
}

// The hours are stored as the input's hundredths, exactly; a scale_factor
// turns them into inches or millimetres where a reader decodes them.
void put_hourly_attributes(NetcdfFile& file, int variable, Units unit, std::int32_t fill, nc_type type) {
  file.put_text(variable, "standard_name", "lwe_thickness_of_precipitation_amount");
  put_amount_attributes(file, variable, unit, "precipitation of each hour");
  if (const std::optional<double> factor = scale_factor(unit)) {
    file.put_doubles(variable, "scale_factor", std::array{*factor});
  }
  if (type == NC_SHORT)
    file.put_shorts(variable, "_FillValue", std::array{fill});
  else
    file.put_ints(variable, "_FillValue", std::array{fill});
}

int define_time(NetcdfFile& file, int time_dim, const TimeAxis& axis) {
  const int time = file.define_variable("time", NC_INT, std::array{time_dim});
  file.put_text(time, "standard_name", "time");
  file.put_text(time, "long_name", "day");
  file.put_text(time, "units", axis.units);
  file.put_text(time, "calendar", axis.calendar);
  file.put_text(time, "axis", "T");
  file.put_text(time, "bounds", "time_bnds");
  return time;
}

int define_hour(NetcdfFile& file, int hour_dim) {
  const int hour = file.define_variable("hour", NC_INT, std::array{hour_dim});
  file.put_text(hour, "long_name", "hour of the day");
  file.put_text(hour, "comment", "hour 1 is the first hour of the day, hour 24 the last");
  return hour;
}

int define_station(NetcdfFile& file) {
  const int station = file.define_variable("station_id", NC_STRING, {});
  file.put_text(station, "long_name", "station identifier");
  file.put_text(station, "cf_role", "timeseries_id");
  return station;
}

int define_status(NetcdfFile& file, int time_dim) {
  const int status = file.define_variable("day_status", NC_BYTE, std::array{time_dim});
  file.put_text(status, "long_name", "state of the day");
  const std::array<signed char, 3> flags{status_wet, status_dry, status_missing};
  file.put_bytes(status, "flag_values", flags);
  file.put_text(status, "flag_meanings", "wet dry missing");
  file.put_text(status, "comment",
                "wet: a day of the daily file (its hours do not add up to 0); "
                "dry: a day of the input whose hours add up to 0; missing: a day the input lacks");
  file.put_text(status, "coordinates", "station_id");
  return status;
}

Variables define_variables(NetcdfFile& file, const TimeAxis& axis, Units unit, std::size_t chunk_days,
                           std::int32_t hour_fill, nc_type hour_type) {
  const int time_dim = file.define_dimension("time", NC_UNLIMITED);
  const int hour_dim = file.define_dimension("hour", hours_per_day);
  const int bounds_dim = file.define_dimension("nv", 2);
  Variables v{};
  v.time = define_time(file, time_dim, axis);
  v.time_bounds = file.define_variable("time_bnds", NC_INT, std::array{time_dim, bounds_dim});
  v.hour = define_hour(file, hour_dim);
  v.station = define_station(file);

  v.hourly = file.define_variable("precipitation", hour_type, std::array{time_dim, hour_dim});
  put_hourly_attributes(file, v.hourly, unit, hour_fill, hour_type);

  v.daily = file.define_variable("daily_precipitation", NC_DOUBLE, std::array{time_dim});
  file.put_text(v.daily, "standard_name", "lwe_thickness_of_precipitation_amount");
  file.put_text(v.daily, "cell_methods", "time: sum");
  put_amount_attributes(file, v.daily, unit, "precipitation of the day, the exact sum of its hours");
  put_double_fill(file, v.daily);

  v.stated = file.define_variable("stated_daily_precipitation", NC_DOUBLE, std::array{time_dim});
  put_amount_attributes(file, v.stated, unit,
                        "total the input states for the day where it differs from the sum of its hours");
  put_double_fill(file, v.stated);

  v.status = define_status(file, time_dim);

  file.compress(v.time, std::array{chunk_days});
  file.compress(v.time_bounds, std::array{chunk_days, std::size_t{2}});
  file.compress(v.hourly, std::array{chunk_days, hours_per_day});
  file.compress(v.daily, std::array{chunk_days});
  file.compress(v.stated, std::array{chunk_days});
  file.compress(v.status, std::array{chunk_days});
  return v;
}

void put_global_attributes(NetcdfFile& file, const StationAttributes& attributes) {
  const std::string program = std::string{"precipconv "} + PRECIPCONV_VERSION;
  file.put_text(NC_GLOBAL, "Conventions", "CF-1.8");
  file.put_text(NC_GLOBAL, "featureType", "timeSeries");
  file.put_text(NC_GLOBAL, "title",
                attributes.description.empty() ? "Hourly precipitation of station " + attributes.station_id
                                               : attributes.description);
  file.put_text(NC_GLOBAL, "description", attributes.description);
  file.put_text(NC_GLOBAL, "source", "hourly precipitation read from the input format: " + attributes.input_format_text);
  // No time stamp: the same input gives the same file.
  file.put_text(NC_GLOBAL, "history", "converted by " + program + " from " + attributes.input_file);
  file.put_text(NC_GLOBAL, "input_file", attributes.input_file);
  file.put_text(NC_GLOBAL, "input_format", attributes.input_format);
  file.put_text(NC_GLOBAL, "input_format_description", attributes.input_format_text);
}

// The values of up to block_days days as they go into the file; one block
// serves every stretch of the record in turn, so its buffers are allocated
// once.
class DayBlock {
 public:
  explicit DayBlock(std::int32_t hour_fill) : hour_fill_(hour_fill) {}

  // Starts the `days` days from day `first` on, all missing.
  void reset(std::int32_t first, std::size_t days, const TimeAxis& axis) {
    first_ = first;
    time_.resize(days);
    bounds_.resize(days * 2);
    hourly_.assign(days * hours_per_day, hour_fill_);
    daily_.assign(days, fill_amount);
    stated_.assign(days, fill_amount);
    status_.assign(days, status_missing);
    for (std::size_t i = 0; i < days; ++i) {
      const std::int32_t value = axis.time_value(first + static_cast<std::int32_t>(i));
      time_[i] = value;
      bounds_[2 * i] = value;
      bounds_[2 * i + 1] = value + 1;
    }
  }

  void place(const DayRecord& record, std::uint32_t delivery, Units unit) {
    const auto i = static_cast<std::size_t>(record.number(delivery) - first_);
    const HourValues hours = record.hours(delivery);
    std::copy(hours.begin(), hours.end(), hourly_.begin() + static_cast<std::ptrdiff_t>(i * hours_per_day));
    daily_[i] = amount_in_unit(record.hours_sum(delivery), unit);
    const std::optional<std::int64_t> stated = record.stated_total(delivery);
    stated_[i] = stated ? amount_in_unit(*stated, unit) : fill_amount;
    status_[i] = record.wet(delivery) ? status_wet : status_dry;
  }

  void write(NetcdfFile& file, const Variables& v, std::size_t offset) const {
    const std::size_t days = time_.size();
    file.write(v.time, std::array{offset}, std::array{days}, time_.data());
    file.write(v.time_bounds, std::array{offset, std::size_t{0}}, std::array{days, std::size_t{2}}, bounds_.data());
    file.write(v.hourly, std::array{offset, std::size_t{0}}, std::array{days, hours_per_day}, hourly_.data());
    file.write(v.daily, std::array{offset}, std::array{days}, daily_.data());
    file.write(v.stated, std::array{offset}, std::array{days}, stated_.data());
    file.write(v.status, std::array{offset}, std::array{days}, status_.data());
  }

 private:
  std::int32_t hour_fill_;
  std::int32_t first_ = 0;
  std::vector<std::int32_t> time_;
  std::vector<std::int32_t> bounds_;
  std::vector<std::int32_t> hourly_;
  std::vector<double> daily_;
  std::vector<double> stated_;
  std::vector<signed char> status_;
};

// Every day of the span, block by block; a day delivered twice keeps its
// later delivery.
void write_days(NetcdfFile& file, const Variables& v, const DayRecord& record, Units unit,
                const TimeAxis& axis, std::int32_t hour_fill) {
  const std::vector<std::uint32_t> order = record.deliveries_by_day();
  auto next = order.begin();
  const auto span = static_cast<std::size_t>(record.span_days());
  DayBlock block(hour_fill);
  for (std::size_t offset = 0; offset < span; offset += block_days) {
    const std::size_t days = std::min(block_days, span - offset);
    const std::int32_t first = record.first_day() + static_cast<std::int32_t>(offset);
    block.reset(first, days, axis);
    const std::int64_t end = std::int64_t{first} + static_cast<std::int64_t>(days);
    for (; next != order.end() && record.number(*next) < end; ++next) block.place(record, *next, unit);
    block.write(file, v, offset);
  }
}

void check_calendar_range(const DayRecord& record) {
  if (record.span_days() > 0 && (record.first_day() < 1 || record.last_day() > last_calendar_day)) {
    throw std::runtime_error("a day of the record lies outside 1 January 1900 to 31 December 9999");
  }
}

// The file's bytes, made in memory under the library's lock.
FileBytes station_file_bytes(const std::string& path, Units unit, const StationAttributes& attributes,
                             const DayRecord& record) {
  const TimeAxis axis = time_axis_for(record.first_day(), record.last_day());
  const std::size_t chunk_days = std::clamp(static_cast<std::size_t>(record.span_days()), std::size_t{1}, block_days);
  const std::lock_guard<std::mutex> lock(netcdf_library_lock());
  NetcdfFile file(path);
  put_global_attributes(file, attributes);
  const std::int32_t hour_fill = hour_fill_value(record, unit);
  const Variables v =
      define_variables(file, axis, unit, chunk_days, hour_fill, short_hours(record, unit) ? NC_SHORT : NC_INT);
  file.end_definitions();
  file.write_string(v.station, attributes.station_id);
  std::array<std::int32_t, hours_per_day> hours{};
  for (std::size_t h = 0; h < hours_per_day; ++h) hours[h] = static_cast<std::int32_t>(h + 1);
  file.write(v.hour, std::array{std::size_t{0}}, std::array{hours_per_day}, hours.data());
  write_days(file, v, record, unit, axis, hour_fill);
  return file.close();
}

}  // namespace

void write_station_file(const std::string& path, Units unit, const StationAttributes& attributes,
                        const DayRecord& record) {
  check_calendar_range(record);
  const FileBytes bytes = station_file_bytes(path, unit, attributes, record);
  write_file_bytes(path, bytes.memory.get(), bytes.size);
}

void write_station_file(ByteSink& out, Units unit, const StationAttributes& attributes, const DayRecord& record) {
  check_calendar_range(record);
  const FileBytes bytes = station_file_bytes("station.nc", unit, attributes, record);
  out.write(std::span<const char>(static_cast<const char*>(bytes.memory.get()), bytes.size));
}

}  // namespace precipconv
