#pragma once
// The NetCDF output: a sink that writes the days of a conversion as one
// station's time series in a NetCDF-4 file that follows the CF conventions
// (see station_file.h for its layout and how the days get there).
#include <cstdint>
#include <memory>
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

class StationFileStream;

class NetcdfDayWriter : public DaySink {
 public:
  // Nothing is created at `path` before finish(), which creates (or
  // replaces) the file there; a path of an open descriptor
  // (/proc/self/fd/N) does too. The file is built in a temporary file of
  // its own (scratch_file.h) that is gone when the writer is.
  NetcdfDayWriter(std::string path, Units unit, StationAttributes attributes);
  // The same file written whole into `out` at finish().
  NetcdfDayWriter(ByteSink& out, Units unit, StationAttributes attributes);
  ~NetcdfDayWriter() override;
  NetcdfDayWriter(const NetcdfDayWriter&) = delete;
  NetcdfDayWriter& operator=(const NetcdfDayWriter&) = delete;

  void take_day(const Day& day) override;
  void take_missing(std::int32_t first, std::int32_t count) override;
  // Writes the file; throws std::system_error or std::runtime_error with
  // netCDF's message when it cannot.
  void finish() override;

 private:
  // Goes on with the whole record in memory, from the days streamed so far.
  void keep_whole_record();

  std::string path_;
  ByteSink* out_ = nullptr;
  Units unit_;
  StationAttributes attributes_;
  std::unique_ptr<StationFileStream> stream_;  // none once the record is kept whole
  DayRecord record_;
};

}  // namespace precipconv
