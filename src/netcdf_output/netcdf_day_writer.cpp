/*
 * Feeds the days of a conversion to a stream for as long as it accepts them, and otherwise
 * collects them in memory. The switch goes one way: once stream_ is reset, later days go to
 * record_, and finish() looks at the same pointer to choose how the file is made. Both ways end in
 * a scratch file, whose bytes are then copied to the sink or the path.
 */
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

// Messages name an output that is a byte sink by this name.
constexpr const char* sink_output_name = "station.nc";

}  // namespace

// stream_ is declared after the members it is built from, so they are already initialised when it
// receives them.
NetcdfDayWriter::NetcdfDayWriter(std::string path, Units unit, StationAttributes attributes)
    : path_(std::move(path)),
      unit_(unit),
      attributes_(stored_attributes(std::move(attributes))),
      stream_(std::make_unique<StationFileStream>(path_, unit_, attributes_)) {}

NetcdfDayWriter::NetcdfDayWriter(ByteSink& out, Units unit, StationAttributes attributes)
    : out_(&out),
      unit_(unit),
      attributes_(stored_attributes(std::move(attributes))),
      stream_(std::make_unique<StationFileStream>(sink_output_name, unit_, attributes_)) {}

NetcdfDayWriter::~NetcdfDayWriter() = default;

void NetcdfDayWriter::take_day(const Day& day) {
  // Asked before the day is added, so a refused day lands in record_ after the earlier ones and
  // the delivery order holds.
  if (stream_ && !stream_->takes(day)) keep_whole_record();
  if (stream_)
    stream_->add_day(day);
  else
    record_.add_day(day);
}

void NetcdfDayWriter::take_missing(std::int32_t first, std::int32_t count) {
  if (stream_ && !stream_->takes_missing(first, count)) keep_whole_record();
  if (stream_)
    stream_->add_missing(first, count);
  else
    record_.add_missing(first, count);
}

void NetcdfDayWriter::keep_whole_record() {
  // The streamed days must be moved out before the reset destroys the stream.
  stream_->move_into(record_);
  stream_.reset();
}

void NetcdfDayWriter::finish() {
  const ScratchFile file = stream_ ? stream_->finish()
                                   : write_station_file(out_ != nullptr ? sink_output_name : path_, unit_,
                                                        attributes_, record_);
  if (out_ != nullptr) {
    file.copy_to(*out_);
    return;
  }
  PathSink target(path_);
  file.copy_to(target);
  // Closed here because the destructor would ignore a failure.
  target.close();
}

}  // namespace precipconv
