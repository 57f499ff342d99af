#pragma once

namespace precipconv {

// Restores the Earth Info reader's conversion error code to its value at
// program start (0).
void reset_earthinfo_reader_state();

}  // namespace precipconv
