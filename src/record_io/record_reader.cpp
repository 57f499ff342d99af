/*
 * Routes reads either to the lanes, which share one line cursor, or to the general statements on
 * the unit. Lane reads leave the unit behind, so a general call first catches it up, then makes a
 * new cursor from where it stands.
 */
#include "record_io/record_reader.h"

#include "record_io/plain_records.h"
#include "record_io/unit.h"

namespace precipconv {

RecordReader::RecordReader(std::int16_t unit) : unit_(unit), lines_(unit) {}

// A reader left by an exception steps the unit too: the record reported last
// is then the one read last.
RecordReader::~RecordReader() { catch_up(); }

// The cursor is not remade here, so reading through the returned number would leave the lanes at
// their old place.
std::int16_t RecordReader::unit() {
  catch_up();
  return unit_;
}

std::size_t RecordReader::read_plain_integer_records(std::span<std::int32_t> values) {
  // Unqualified, the name would find this member instead of the free function.
  return precipconv::read_plain_integer_records(lines_, values);
}

bool RecordReader::read_plain_integer_record(std::span<std::int16_t> values) {
  return precipconv::read_plain_integer_record(lines_, values);
}

bool RecordReader::read_plain_integer_fields(const PlainFields& fields, std::span<std::int16_t> values) {
  return precipconv::read_plain_integer_fields(lines_, fields, values);
}

void RecordReader::read_free_form(InItems items) {
  catch_up();
  precipconv::read_free_form(unit_, items);
  start_lanes();
}

IoStatus RecordReader::read_free_form(InItems items, WithStatus) {
  catch_up();
  const IoStatus status = precipconv::read_free_form(unit_, items, with_status);
  start_lanes();
  return status;
}

IoStatus RecordReader::read_fields(const Layout& layout, InItems items, WithStatus) {
  catch_up();
  const IoStatus status = precipconv::read_fields(unit_, layout, items, with_status);
  start_lanes();
  return status;
}

void RecordReader::back_up_record() {
  catch_up();
  precipconv::back_up_record(unit_);
  start_lanes();
}

}  // namespace precipconv
