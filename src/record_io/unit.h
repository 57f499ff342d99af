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

// Sizes of the file buffers of a session; tests make them tiny to exercise
// block edges.
struct FileBufferSizes {
  std::size_t read_block = 64 * 1024;    // bytes fetched per read
  std::size_t max_record = 1024 * 1024;  // longest readable part kept of an input record
  std::size_t write_block = 256 * 1024;  // bytes collected before a write
};

}  // namespace precipconv
