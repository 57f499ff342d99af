#pragma once

namespace precipconv {

// Every reader's retained state as at program start.
void reset_reader_state();

}  // namespace precipconv
