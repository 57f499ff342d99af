#include "readers/reader_state.h"

#include "readers/earthinfo_state.h"

namespace precipconv {

// Only the Earth Info reader keeps state that outlives a conversion; the other
// readers start every conversion afresh.
void reset_reader_state() { reset_earthinfo_reader_state(); }

}  // namespace precipconv
