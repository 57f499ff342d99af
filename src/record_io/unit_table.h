#pragma once
// The record layer's access to open file units.
#include <cstdint>
#include <string>
#include <string_view>

#include "record_io/io_status.h"
#include "record_io/record_stream.h"

namespace precipconv {

class UnitTable;

// The open unit's record source and sink, or nullptr when the unit is not open.
RecordSource* unit_source(std::int16_t unit);
RecordSink* unit_sink(std::int16_t unit);

// Closes every open unit of the table with what was written; returns 0 or, for
// the first unit that could not be written out, the failure, and sets
// `failed_name`.
IoStatus close_every_unit(UnitTable& table, std::string& failed_name);

}  // namespace precipconv
