/*
 * Builds a netCDF station file, either in one go from a complete DayRecord or block by block while
 * days arrive in order. Both routes settle the hour type and fill value first, hand them to a
 * StationFileBuilder, which defines the variables, and to a DayBlock, which gathers days and
 * writes them at their offset from the record's first day. The time values, bounds and calendar
 * come last, in finish, once the span is known. The outer functions take the netCDF library lock;
 * the builder and the block rely on their caller holding it. A stream that cannot go on replays
 * its days into a DayRecord.
 */
#include "netcdf_output/station_file.h"

#include <netcdf.h>

#include <algorithm>
#include <array>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "netcdf_output/time_axis.h"

namespace precipconv {

namespace {

// 31 December 9999, the end of the program's calendar: 8100 years from 1900
// with 2025 leap days.
constexpr std::int32_t last_calendar_day = 2958525;
// Days per chunk and per write: twenty years, so a century is a few chunks
// and a block's buffers stay small (under 1 MB of hours) however long the
// record. Each chunk costs the library a compression set-up and an index
// entry: ten-year chunks took 5 % more time, forty-year ones more again.
constexpr std::size_t block_days = 7305;

// Stands both for the amounts of a missing day and for a delivered day without a stated total;
// day_status tells the two apart.
constexpr double fill_amount = NC_FILL_DOUBLE;
constexpr std::int32_t lowest_int32 = std::numeric_limits<std::int32_t>::min();
constexpr signed char status_wet = 0;
constexpr signed char status_dry = 1;
constexpr signed char status_missing = 2;

// The int16 limits are held as int32 so that they compare directly with the hours.
constexpr std::int32_t lowest_int16 = std::numeric_limits<std::int16_t>::min();
constexpr std::int32_t highest_int16 = std::numeric_limits<std::int16_t>::max();

// Hours in hundredths are stored as 16-bit integers where every hour and the
// fill value fit (the common record: half the bytes for deflate, which takes
// most of the time of writing), else as 32-bit ones. Scaled to inches or
// millimetres they stay 32-bit: a reader decodes 16-bit values with a scale
// factor in single precision, which would lose the exact decimals.
bool short_hours(const DayRecord& record, Units unit) {
  // The lower test is strict because the lowest int16 is the fill value: an hour of -32768 sends
  // the record to 32-bit storage, while 32767 still fits.
  return unit == Units::hundredths && record.lowest_hour() > lowest_int16 && record.highest_hour() <= highest_int16;
}

// The fill value of the hours: the lowest int16 for short hours; else the
// lowest int32 that no delivered hour holds (the lowest int32 itself but for
// an input that has it).
std::int32_t hour_fill_value(const DayRecord& record, Units unit) {
  if (short_hours(record, unit)) return lowest_int16;
  if (record.lowest_hour() > lowest_int32) return lowest_int32;
  // The walk needs the distinct hours in ascending order and stops at the first gap. Hours of
  // -2147483648, -2147483647 and 5 move the fill up twice, to -2147483646, where 5 ends the loop.
  std::int32_t fill = lowest_int32;
  for (const std::int32_t value : record.distinct_hours()) {
    if (value != fill) break;
    ++fill;
  }
  return fill;
}

// The coordinates attribute ties the amounts to the scalar station_id, which shares no dimension
// with them and so could not be linked by name alone.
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
void put_hourly_attributes(NetcdfFile& file, int variable, Units unit, HourStorage hours) {
  file.put_text(variable, "standard_name", "lwe_thickness_of_precipitation_amount");
  put_amount_attributes(file, variable, unit, "precipitation of each hour");
  // A stored 150 with the factor 0.254 decodes to 38.1 mm. Where there is no factor, a reader gets
  // the stored integers as they are.
  if (const std::optional<double> factor = scale_factor(unit)) {
    file.put_doubles(variable, "scale_factor", std::array{*factor});
  }
  // netCDF wants _FillValue in the variable's own type and set before data is written, so the
  // branch follows the storage type and runs during the definitions.
  if (hours.type == NC_SHORT)
    file.put_shorts(variable, "_FillValue", std::array{hours.fill});
  else
    file.put_ints(variable, "_FillValue", std::array{hours.fill});
}

// The time axis's attributes go in after the data, when the record's span
// has decided the calendar; they are the variable's only attributes, so they
// keep this order.
void put_time_attributes(NetcdfFile& file, int time, const TimeAxis& axis) {
  file.put_text(time, "standard_name", "time");
  file.put_text(time, "long_name", "day");
  file.put_text(time, "units", axis.units);
  file.put_text(time, "calendar", axis.calendar);
  file.put_text(time, "axis", "T");
  // Through this link time_bnds takes its units and calendar from time, so it needs no attributes
  // of its own.
  file.put_text(time, "bounds", "time_bnds");
}

int define_hour(NetcdfFile& file, int hour_dim) {
  const int hour = file.define_variable("hour", NC_INT, std::array{hour_dim});
  file.put_text(hour, "long_name", "hour of the day");
  file.put_text(hour, "comment", "hour 1 is the first hour of the day, hour 24 the last");
  return hour;
}

int define_station(NetcdfFile& file) {
  // The empty dimension list makes this a scalar, as the file holds one station.
  const int station = file.define_variable("station_id", NC_STRING, {});
  file.put_text(station, "long_name", "station identifier");
  file.put_text(station, "cf_role", "timeseries_id");
  return station;
}

int define_status(NetcdfFile& file, int time_dim) {
  const int status = file.define_variable("day_status", NC_BYTE, std::array{time_dim});
  file.put_text(status, "long_name", "state of the day");
  // Readers pair flag_values with the words of flag_meanings by position, so a change of order
  // here must be made in the text below too.
  const std::array<signed char, 3> flags{status_wet, status_dry, status_missing};
  file.put_bytes(status, "flag_values", flags);
  file.put_text(status, "flag_meanings", "wet dry missing");
  file.put_text(status, "comment",
                "wet: a day of the daily file (its hours do not add up to 0); "
                "dry: a day of the input whose hours add up to 0; missing: a day the input lacks");
  file.put_text(status, "coordinates", "station_id");
  return status;
}

// chunk_days must be at least 1, since netCDF refuses a chunk length of 0. The returned ids are
// valid for this file alone.
StationVariables define_variables(NetcdfFile& file, Units unit, std::size_t chunk_days, HourStorage hours) {
  // The length is left open because a streamed record writes its first blocks before its last day
  // is known; the dimension grows with the writes.
  const int time_dim = file.define_dimension("time", NC_UNLIMITED);
  const int hour_dim = file.define_dimension("hour", hours_per_day);
  const int bounds_dim = file.define_dimension("nv", 2);
  StationVariables v{};
  v.time = file.define_variable("time", NC_INT, std::array{time_dim});
  v.time_bounds = file.define_variable("time_bnds", NC_INT, std::array{time_dim, bounds_dim});
  v.hour = define_hour(file, hour_dim);
  v.station = define_station(file);

  v.hourly = file.define_variable("precipitation", hours.type, std::array{time_dim, hour_dim});
  put_hourly_attributes(file, v.hourly, unit, hours);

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

  // The chunk shapes list one length per dimension, in the order of the definitions. A full chunk
  // of hours is 7305 by 24, or 175320 values: about 350 kB as 16-bit integers and 700 kB as 32-bit
  // ones before compression.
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
  // An empty description gives way to a title made from the station id; the description attribute
  // itself is still written as it came.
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

// The time values and bounds of the days first to last, a block at a time.
void write_time_axis(NetcdfFile& file, const StationVariables& v, std::int32_t first, std::int32_t last) {
  // An empty stream passes a first day above its last, which leaves the time axis without values.
  if (first > last) return;
  // The axis is chosen from the whole span, not per block, so that all time values count from the
  // same epoch.
  const TimeAxis axis = time_axis_for(first, last);
  const auto span = static_cast<std::size_t>(std::int64_t{last} - first + 1);
  std::vector<std::int32_t> time;
  std::vector<std::int32_t> bounds;
  for (std::size_t offset = 0; offset < span; offset += block_days) {
    const std::size_t days = std::min(block_days, span - offset);
    time.resize(days);
    bounds.resize(days * 2);
    for (std::size_t i = 0; i < days; ++i) {
      // On the standard axis day 61 gets the value 0 and the bounds 0 and 1: the upper bound is
      // the start of the next day.
      const std::int32_t value = axis.time_value(first + static_cast<std::int32_t>(offset + i));
      time[i] = value;
      bounds[2 * i] = value;
      bounds[2 * i + 1] = value + 1;
    }
    file.write(v.time, std::array{offset}, std::array{days}, time.data());
    file.write(v.time_bounds, std::array{offset, std::size_t{0}}, std::array{days, std::size_t{2}}, bounds.data());
  }
}

// Every day of the span, block by block; a day delivered twice keeps its
// later delivery.
void write_days(StationFileBuilder& builder, const DayRecord& record, Units unit, HourStorage hours) {
  const std::vector<std::uint32_t> order = record.deliveries_by_day();
  // The position carries over from block to block, so the deliveries are walked once however many
  // blocks there are.
  auto next = order.begin();
  const auto span = static_cast<std::size_t>(record.span_days());
  DayBlock block(hours);
  // A span of 10000 days gives blocks of 7305 and 2695 days; an empty record gives none.
  for (std::size_t offset = 0; offset < span; offset += block_days) {
    const std::size_t days = std::min(block_days, span - offset);
    const std::int32_t first = record.first_day() + static_cast<std::int32_t>(offset);
    block.reset(first, days);
    const std::int64_t end = std::int64_t{first} + static_cast<std::int64_t>(days);
    // Takes the deliveries up to the block's end and leaves the next one for the following block,
    // which works because the order ascends by day. Days passed over are marked missing by place,
    // and those after the last delivery by write.
    for (; next != order.end() && record.number(*next) < end; ++next) {
      block.place(record.number(*next), record.hours(*next), record.hours_sum(*next), record.wet(*next),
                  record.stated_total(*next), unit);
    }
    block.write(builder, offset, days);
  }
}

// Runs before a file is created, so a record out of range fails without leaving one behind. An
// empty record passes without its first and last day being looked at. Streamed days meet the same
// limits in covers_from_next.
void check_calendar_range(const DayRecord& record) {
  if (record.span_days() > 0 && (record.first_day() < 1 || record.last_day() > last_calendar_day)) {
    throw std::runtime_error("a day of the record lies outside 1 January 1900 to 31 December 9999");
  }
}

std::size_t chunk_days_for_span(std::int64_t span) {
  // A span of 0 gives 1, because a chunk cannot be empty; 400 gives 400, so a short record gets no
  // oversized chunk; 36525 gives 7305.
  return static_cast<std::size_t>(std::clamp<std::int64_t>(span, 1, block_days));
}

// Hours in hundredths are streamed as 16-bit integers, scaled ones as 32-bit
// ones, each with the lowest value of its type as the fill: the storage the
// whole record gets when its hours fit.
HourStorage streamed_hour_storage(Units unit) {
  // This is settled before any hour is seen, so takes has to turn away hours that do not fit or
  // that equal the fill.
  return unit == Units::hundredths ? HourStorage{NC_SHORT, lowest_int16} : HourStorage{NC_INT, lowest_int32};
}

}  // namespace

StationFileBuilder::StationFileBuilder(const std::string& name, Units unit, const StationAttributes& attributes,
                                       std::size_t chunk_days, HourStorage hours)
    : file_(scratch_.name(), name) {
  // file_ opens the scratch file by its name, so the name may go only once file_ exists. For the
  // same reason scratch_ must stay declared before file_ in the class.
  scratch_.remove_name();
  put_global_attributes(file_, attributes);
  variables_ = define_variables(file_, unit, chunk_days, hours);
  // Values can go in only after the definitions are closed, so the station id and the hour numbers
  // follow this call.
  file_.end_definitions();
  file_.write_string(variables_.station, attributes.station_id);
  std::array<std::int32_t, hours_per_day> hour_numbers{};
  for (std::size_t h = 0; h < hours_per_day; ++h) hour_numbers[h] = static_cast<std::int32_t>(h + 1);
  file_.write(variables_.hour, std::array{std::size_t{0}}, std::array{hours_per_day}, hour_numbers.data());
}

// Call this once, after the last block: it moves the scratch file out, and the builder cannot
// write afterwards. The file is closed before it is handed over, so that what the library still
// buffers reaches it.
ScratchFile StationFileBuilder::finish(std::int32_t first, std::int32_t last) {
  write_time_axis(file_, variables_, first, last);
  file_.redefine();
  // The pair an empty stream passes, highest int32 and lowest int32, meets both tests of
  // time_axis_for, so an empty file gets the standard calendar.
  put_time_attributes(file_, variables_.time, time_axis_for(first, last));
  file_.close();
  return std::move(scratch_);
}

void DayBlock::reset(std::int32_t first, std::size_t days) {
  first_ = first;
  // The buffers may still hold the previous block's values; a mark of 0 declares them all stale
  // until place or mark_missing_until overwrites them.
  marked_ = 0;
  // Set anew at each reset, because read switches the block to the 32-bit buffer.
  narrow_ = hours_.type == NC_SHORT;
  if (narrow_)
    short_hourly_.resize(days * hours_per_day);
  else
    hourly_.resize(days * hours_per_day);
  daily_.resize(days);
  stated_.resize(days);
  status_.resize(days);
}

void DayBlock::mark_missing_until(std::size_t end) {
  // An index already passed is left alone. That lets place call this for a repeated day without
  // wiping it: with days 0 to 2 set the mark is 3, a day at index 5 fills 3 and 4, and the same
  // day again fills nothing.
  if (end <= marked_) return;
  const auto from = static_cast<std::ptrdiff_t>(marked_);
  const auto to = static_cast<std::ptrdiff_t>(end);
  constexpr auto per_day = static_cast<std::ptrdiff_t>(hours_per_day);
  if (narrow_)
    std::fill(short_hourly_.begin() + from * per_day, short_hourly_.begin() + to * per_day,
              static_cast<std::int16_t>(hours_.fill));
  else
    std::fill(hourly_.begin() + from * per_day, hourly_.begin() + to * per_day, hours_.fill);
  std::fill(daily_.begin() + from, daily_.begin() + to, fill_amount);
  std::fill(stated_.begin() + from, stated_.begin() + to, fill_amount);
  std::fill(status_.begin() + from, status_.begin() + to, status_missing);
  marked_ = end;
}

std::array<std::int32_t, hours_per_day> DayBlock::hours_of(std::size_t i) const {
  std::array<std::int32_t, hours_per_day> hours{};
  const auto from = static_cast<std::ptrdiff_t>(i * hours_per_day);
  if (narrow_)
    std::copy_n(short_hourly_.begin() + from, hours_per_day, hours.begin());
  else
    std::copy_n(hourly_.begin() + from, hours_per_day, hours.begin());
  return hours;
}

void DayBlock::place(std::int32_t number, HourValues hours, std::int64_t hours_sum, bool wet,
                     std::optional<std::int64_t> stated, Units unit) {
  // The day must lie inside the block; nothing here tests it. Callers reset or advance the block
  // first.
  const auto i = static_cast<std::size_t>(number - first_);
  mark_missing_until(i);
  const auto at = static_cast<std::ptrdiff_t>(i * hours_per_day);
  // The narrowing cast loses nothing because short_hours or takes has already held the hours to
  // the int16 range.
  if (narrow_)
    std::transform(hours.begin(), hours.end(), short_hourly_.begin() + at,
                   [](std::int32_t h) { return static_cast<std::int16_t>(h); });
  else
    std::copy(hours.begin(), hours.end(), hourly_.begin() + at);
  // For a repeated day the mark already stands past i and must not move.
  marked_ = std::max(marked_, i + 1);
  daily_[i] = amount_in_unit(hours_sum, unit);
  // Written even without a stated total, so that a repeated day does not keep the total of its
  // earlier delivery.
  stated_[i] = stated ? amount_in_unit(*stated, unit) : fill_amount;
  status_[i] = wet ? status_wet : status_dry;
}

void DayBlock::write(StationFileBuilder& builder, std::size_t offset, std::size_t days) {
  // Without this the days after the last one placed would go into the file with values left from
  // the block before.
  mark_missing_until(days);
  NetcdfFile& file = builder.file();
  const StationVariables& v = builder.variables();
  // The offset counts days from the record's first day, not day numbers.
  const std::array hourly_start{offset, std::size_t{0}};
  const std::array hourly_count{days, hours_per_day};
  if (narrow_) {
    file.write(v.hourly, hourly_start, hourly_count, short_hourly_.data());
  } else {
    file.write(v.hourly, hourly_start, hourly_count, hourly_.data());
  }
  file.write(v.daily, std::array{offset}, std::array{days}, daily_.data());
  file.write(v.stated, std::array{offset}, std::array{days}, stated_.data());
  file.write(v.status, std::array{offset}, std::array{days}, status_.data());
}

void DayBlock::read(StationFileBuilder& builder, std::size_t offset, std::int32_t first, std::size_t days) {
  reset(first, days);
  // Read back as int32, whatever the file stores.
  narrow_ = false;
  hourly_.resize(days * hours_per_day);
  // A block in the file is complete, its missing days included, so the whole range counts as set.
  // daily_ and stated_ are not read back and hold nothing usable; replay_into works from the
  // hours, the states and the separate list of totals.
  marked_ = days;
  NetcdfFile& file = builder.file();
  const StationVariables& v = builder.variables();
  file.read(v.hourly, std::array{offset, std::size_t{0}}, std::array{days, hours_per_day}, hourly_.data());
  file.read(v.status, std::array{offset}, std::array{days}, status_.data());
}

void DayBlock::replay_into(DayRecord& record, std::size_t days,
                           const std::vector<std::pair<std::int32_t, std::int64_t>>& stated) const {
  // Finds the first stated total on or after the block's first day; the comparison looks at the
  // day alone, so the 0 has no effect. For a block from day 7306 and totals for days 100 and 7310,
  // it starts at 7310, which is used at i = 4.
  auto next_stated = std::lower_bound(stated.begin(), stated.end(), std::pair{first_, std::int64_t{0}},
                                      [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < days; ++i) {
    // The hours of a missing day are fill values and must not enter the record as amounts.
    // move_into reports the missing days afterwards.
    if (status_[i] == status_missing) continue;
    const std::int32_t number = first_ + static_cast<std::int32_t>(i);
    const std::array<std::int32_t, hours_per_day> day_hours = hours_of(i);
    const HourValues hours{day_hours};
    StatedTotal total{};
    // The position moves on only when its day comes up, so an entry for a missing day would block
    // those after it. add_day prevents that by listing a total only together with a day it places.
    const bool has_stated = next_stated != stated.end() && next_stated->first == number;
    if (has_stated) total.stated = (next_stated++)->second;
    // The record keeps of the single-precision total only whether it is 0.
    const float wet_total = status_[i] == status_wet ? 1.0f : 0.0f;
    record.add_day(Day{number, hours, wet_total, has_stated ? &total : nullptr});
  }
}

// storage_ is declared before highest_fitting_hour_ and block_, which are initialised from it. No
// file is made yet; that waits for the first block to be written.
StationFileStream::StationFileStream(std::string name, Units unit, StationAttributes attributes)
    : name_(std::move(name)),
      unit_(unit),
      attributes_(std::move(attributes)),
      storage_(streamed_hour_storage(unit)),
      highest_fitting_hour_(storage_.type == NC_SHORT ? highest_int16 : std::numeric_limits<std::int32_t>::max()),
      block_(storage_) {}

StationFileStream::~StationFileStream() {
  // The builder's file belongs to the netCDF library, so it is dropped here under the lock rather
  // than by the member's own destruction, which would come after the lock is released.
  if (!builder_) return;
  const std::lock_guard<std::mutex> lock(netcdf_library_lock());
  builder_.reset();
}

bool StationFileStream::covers_from_next(std::int32_t first, std::int64_t last) const {
  // After day 100 the next day is 101: day 100 again is refused, while day 105 is accepted and
  // leaves 101 to 104 missing. Before the first day next_day_ is 0, so the floor of 1 applies.
  return first >= std::max(next_day_, 1) && last <= last_calendar_day;
}

bool StationFileStream::takes(const Day& day) const {
  if (!covers_from_next(day.number, day.number)) return false;
  // The lower test is strict, as an hour equal to the fill would read back as missing.
  return std::all_of(day.hours.begin(), day.hours.end(),
                     [&](std::int32_t h) { return h > storage_.fill && h <= highest_fitting_hour_; });
}

bool StationFileStream::takes_missing(std::int32_t first, std::int32_t count) const {
  // The end of the run is worked out in 64 bits because first plus count may exceed an int32. An
  // empty run is accepted and add_missing then ignores it.
  return count <= 0 || covers_from_next(first, std::int64_t{first} + count - 1);
}

// The caller must have had a yes from takes for this day; the order, the range and the hours are
// not tested again.
void StationFileStream::add_day(const Day& day) {
  advance_to(day.number);
  const std::int64_t sum = day.hours_sum();
  std::optional<std::int64_t> stated;
  if (day.stated_total != nullptr) {
    stated = day.stated_total->stated;
    // Keeps the total as the input's integer, since the block holds it only as a double in the
    // chosen unit. move_into needs the exact number, and the list stays sorted because days arrive
    // in ascending order.
    stated_.emplace_back(day.number, *stated);
  }
  block_.place(day.number, day.hours, sum, day.wet(), stated, unit_);
  next_day_ = day.number + 1;
}

void StationFileStream::add_missing(std::int32_t first, std::int32_t count) {
  if (count <= 0) return;
  // Only the start of the run is brought into the block. The rest needs no values now: later calls
  // to advance_to and write_block fill it as missing.
  advance_to(first);
  next_day_ = first + count;
}

void StationFileStream::advance_to(std::int32_t day) {
  // 0 can serve as the mark for an empty stream because accepted days start at 1.
  if (first_day_ == 0) {
    first_day_ = day;
    block_.reset(day, block_days);
    return;
  }
  // Loops because a gap may cross several blocks, and those without days are written as missing to
  // keep the time axis unbroken. From first day 1, a jump to day 20000 writes the blocks starting
  // at 1 and 7306 and stops at the one starting at 14611.
  while (std::int64_t{day} >= std::int64_t{block_.first()} + static_cast<std::int64_t>(block_days)) {
    write_block(block_days, block_days);
    block_.reset(block_.first() + static_cast<std::int32_t>(block_days), block_days);
  }
}

// chunk_days counts only for the call that creates the builder. The caller must not hold the
// library lock, as a std::mutex cannot be taken twice by one thread.
void StationFileStream::write_block(std::size_t days, std::size_t chunk_days) {
  const std::lock_guard<std::mutex> lock(netcdf_library_lock());
  if (!builder_) builder_ = std::make_unique<StationFileBuilder>(name_, unit_, attributes_, chunk_days, storage_);
  block_.write(*builder_, static_cast<std::size_t>(block_.first() - first_day_), days);
}

void StationFileStream::move_into(DayRecord& record) {
  if (first_day_ == 0) return;
  if (builder_) {
    const std::lock_guard<std::mutex> lock(netcdf_library_lock());
    DayBlock written(storage_);
    // Blocks before the current one are in the file and are read back in order; the current one is
    // still in memory and is replayed below.
    for (std::int32_t first = first_day_; first < block_.first(); first += static_cast<std::int32_t>(block_days)) {
      written.read(*builder_, static_cast<std::size_t>(first - first_day_), first, block_days);
      written.replay_into(record, block_days, stated_);
    }
    // Closes the file while the lock is still held.
    builder_.reset();
  }
  // A missing run taken last may reach past the block; its days are missing.
  const auto block_taken = std::min(static_cast<std::size_t>(next_day_ - block_.first()), block_days);
  // Days after the last one placed may carry states from an earlier block, which replay_into would
  // take for real days.
  block_.mark_missing_until(block_taken);
  block_.replay_into(record, block_taken, stated_);
  // One run over the whole span, delivered days included, also brings back missing days at either
  // end, which the replayed days alone would not show.
  record.add_missing(first_day_, next_day_ - first_day_);
}

ScratchFile StationFileStream::finish() {
  if (first_day_ == 0) {
    const std::lock_guard<std::mutex> lock(netcdf_library_lock());
    builder_ = std::make_unique<StationFileBuilder>(name_, unit_, attributes_, chunk_days_for_span(0), storage_);
    // The highest and lowest int32 make first greater than last, which finish takes as no days.
    return builder_->finish(std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min());
  }
  const std::int32_t last = next_day_ - 1;
  // A missing run taken last may end beyond the block; this writes the blocks in between so that
  // the last day lies in the current one.
  advance_to(last);
  // The last block is cut to the days taken. If nothing was written before, the builder is made
  // here and its chunks fit the span: 400 days give chunks of 400.
  write_block(static_cast<std::size_t>(last - block_.first() + 1),
              chunk_days_for_span(std::int64_t{last} - first_day_ + 1));
  // Taken only now because write_block has its own lock, which has to be released first.
  const std::lock_guard<std::mutex> lock(netcdf_library_lock());
  return builder_->finish(first_day_, last);
}

ScratchFile write_station_file(const std::string& name, Units unit, const StationAttributes& attributes,
                               const DayRecord& record) {
  check_calendar_range(record);
  // The type and the fill value rest on the same short_hours test, so a 16-bit variable gets a
  // 16-bit fill.
  const HourStorage hours{short_hours(record, unit) ? NC_SHORT : NC_INT, hour_fill_value(record, unit)};
  // Declared before the builder, so that the builder is destroyed first and its file is released
  // under the lock, also when an exception passes through.
  const std::lock_guard<std::mutex> lock(netcdf_library_lock());
  StationFileBuilder builder(name, unit, attributes, chunk_days_for_span(record.span_days()), hours);
  write_days(builder, record, unit, hours);
  return builder.finish(record.first_day(), record.last_day());
}

}  // namespace precipconv
