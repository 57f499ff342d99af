#pragma once
// File units: the unit table, opening, closing and stepping back.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "precipconv/byte_io.h"
#include "record_io/io_status.h"

namespace precipconv {

enum class ExistenceRule : std::uint8_t { must_exist, create_or_replace };

// Opens `name` (leading and trailing blanks removed, at most 81 characters) on
// the unit. Failures come back as the status, never as a report: 6413 when
// another unit has the same name (letter case ignored) or the same file open,
// 6416 missing file, 6414 access not allowed, 6417 too many open files.
[[nodiscard]] IoStatus open_unit(std::int16_t unit, std::span<const char> name, ExistenceRule rule);

// Writes out what is buffered, closes the file and frees the unit number; a
// unit that is not open is ignored. A failure to write out is the run-time error.
void close_unit(std::int16_t unit);

// The next read of the unit starts again at the beginning of the record read
// last; after a read that met the end of the file it only clears that condition.
void back_up_record(std::int16_t unit);

// Connects the unit to a file that is already open, under `name` (for
// reports); the unit owns `fd` from then on and closes it. Output starts at
// the file's current position, nothing is cut. The names of given files are
// not compared (the same-name rule is for names a person types): 6413 only
// when another unit has the same file open, 6414 for a directory.
[[nodiscard]] IoStatus attach_unit(std::int16_t unit, int fd, std::string_view name);

// Connects the unit to the caller's byte streams (either may be null), under
// `name` for reports. The unit never closes them; a read or write failure
// thrown as std::system_error becomes the status of the system's error code.
[[nodiscard]] IoStatus attach_streams(std::int16_t unit, ByteSource* source, ByteSink* sink, std::string_view name);

// The open unit's file as the byte streams of another session's unit: how
// the dialogue, which opens its files by name, hands them to a conversion.
// Reads take the file's bytes as they come (read ahead as the unit's own
// reads would be); writes go straight to the file once start_unit_output has
// started it as the unit's first write would (cutting a file that existed).
// A write failure is thrown with the unit's status in io_status_category().
// Null when the unit is not open.
ByteSource* unit_byte_source(std::int16_t unit);
ByteSink* unit_byte_sink(std::int16_t unit);
// 0, or the status of a failure to start (a file that cannot be cut).
[[nodiscard]] IoStatus start_unit_output(std::int16_t unit);

// The name the unit's reports show: the file name as opened ("unit" when
// the unit is not open).
std::string_view unit_name(std::int16_t unit);

// How far the unit's input has come: the number of the record read last
// (counted from 1; a step back counts it again) and the bytes read from the
// file. Kept after the unit is closed, until its number is opened again.
struct UnitPosition {
  std::uint64_t record = 0;
  std::uint64_t bytes = 0;
};
UnitPosition unit_position(std::int16_t unit);

// The readable part of the record the open unit read last, as it stands in
// the file (for a message); empty when there is none or it is gone.
std::string last_record_text(std::int16_t unit);
// Where in the file that record begins, while it is known.
std::optional<std::uint64_t> last_record_offset(std::int16_t unit);

}  // namespace precipconv
