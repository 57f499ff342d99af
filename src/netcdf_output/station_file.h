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
#include <string>

#include "netcdf_output/amount_unit.h"
#include "precipconv/byte_io.h"
#include "netcdf_output/day_record.h"
#include "netcdf_output/netcdf_day_writer.h"

namespace precipconv {

// Creates the file at `path` and writes the record into it.
void write_station_file(const std::string& path, Units unit, const StationAttributes& attributes,
                        const DayRecord& record);

// Writes the record's file, whole, into `out`.
void write_station_file(ByteSink& out, Units unit, const StationAttributes& attributes, const DayRecord& record);

}  // namespace precipconv
