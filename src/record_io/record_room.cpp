/*
 * Borrows room for one record from a unit's sink and ends it there.
 */
#include "record_io/record_room.h"

#include "record_io/unit_table.h"

namespace precipconv {

RecordRoom::RecordRoom(std::int16_t unit, std::size_t size) : RecordRoom(unit_sink(unit), size) {}

RecordRoom::RecordRoom(RecordSink* sink, std::size_t size) : sink_(sink) {
  if (sink_ != nullptr) data_ = sink_->lend_record(size);
}

// Needs a non-null data(): the sink is not checked.
void RecordRoom::end(std::size_t length) { sink_->end_lent_record(length); }

}  // namespace precipconv
