#pragma once
// The NetCDF output: a sink that keeps the days of a conversion and, once the
// record is whole, writes them as one station's time series in a NetCDF-4
// file that follows the CF conventions (see station_file.h for its layout).
#include <cstdint>
#include <string>

#include "netcdf_output/amount_unit.h"
#include "netcdf_output/day_record.h"
#include "precipconv/byte_io.h"
#include "precipconv/day.h"

namespace precipconv {

struct StationAttributes {
  std::string description;        // the daily file's first line; trailing blanks are dropped
  std::string input_file;         // the input's name as given
  std::string input_format;       // "storm", "earthinfo" or "noaa"
  std::string input_format_text;  // its text in the format menu
  std::string station_id;         // empty: the input file's base name without its extension
};

class NetcdfDayWriter : public DaySink {
 public:
  // Nothing is created before finish(), which creates (or replaces) the file
  // at `path`; a path of an open descriptor (/proc/self/fd/N) does too.
  NetcdfDayWriter(std::string path, Units unit, StationAttributes attributes);
  // The same file written whole into `out` at finish().
  NetcdfDayWriter(ByteSink& out, Units unit, StationAttributes attributes);

  void take_day(const Day& day) override;
  void take_missing(std::int32_t first, std::int32_t count) override;
  // Writes the file; throws std::system_error or std::runtime_error with
  // netCDF's message when it cannot.
  void finish() override;

 private:
  std::string path_;
  ByteSink* out_ = nullptr;
  Units unit_;
  StationAttributes attributes_;
  DayRecord record_;
};

}  // namespace precipconv
