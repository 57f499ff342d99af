#include "netcdf_output/netcdf_day_writer.h"

#include <utility>

#include "netcdf_output/attribute_texts.h"
#include "netcdf_output/station_file.h"

namespace precipconv {

namespace {

StationAttributes stored_attributes(StationAttributes given) {
  StationAttributes stored;
  stored.description = valid_utf8(trimmed_description(given.description));
  stored.input_file = valid_utf8(given.input_file);
  stored.input_format = valid_utf8(given.input_format);
  stored.input_format_text = valid_utf8(given.input_format_text);
  stored.station_id = valid_utf8(given.station_id.empty() ? station_id_of_file(given.input_file)
                                                          : std::string_view{given.station_id});
  return stored;
}

}  // namespace

NetcdfDayWriter::NetcdfDayWriter(std::string path, Units unit, StationAttributes attributes)
    : path_(std::move(path)), unit_(unit), attributes_(stored_attributes(std::move(attributes))) {}

NetcdfDayWriter::NetcdfDayWriter(ByteSink& out, Units unit, StationAttributes attributes)
    : out_(&out), unit_(unit), attributes_(stored_attributes(std::move(attributes))) {}

void NetcdfDayWriter::take_day(const Day& day) { record_.add_day(day); }

void NetcdfDayWriter::take_missing(std::int32_t first, std::int32_t count) { record_.add_missing(first, count); }

void NetcdfDayWriter::finish() {
  if (out_ != nullptr)
    write_station_file(*out_, unit_, attributes_, record_);
  else
    write_station_file(path_, unit_, attributes_, record_);
}

}  // namespace precipconv
