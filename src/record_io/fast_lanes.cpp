/*
 * Answers whether shortcuts apply by asking the current record-layer session.
 */
#include "record_io/fast_lanes.h"

#include "record_io/record_io_session.h"

namespace precipconv {

// Looked up afresh on each call; nothing is cached here.
bool fast_lanes_on() { return current_record_io().fast_lanes(); }

}  // namespace precipconv
