#include "record_io/fast_lanes.h"

namespace precipconv {

namespace {
// One setting per thread, so conversions on different threads do not share it.
thread_local bool lanes_on = true;
}  // namespace

bool fast_lanes_on() { return lanes_on; }

void set_fast_lanes_on(bool on) { lanes_on = on; }

}  // namespace precipconv
