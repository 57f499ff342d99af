#pragma once
// A unit's input buffer read record by record over bytes read ahead in small
// blocks, either in the blocks themselves or copied out of them: what it
// shows after each read, for comparing the two (the tests and a fuzz target).
#include <cstddef>
#include <string>
#include <string_view>

namespace precipconv::testing {

struct BufferReads {
  std::size_t block = 16;       // the blocks read ahead, and the buffer's read block
  std::size_t max_record = 10;  // the longest readable part kept
  std::size_t chunk = 3;        // the most bytes the source gives at a time
  bool fails = false;           // the source fails after its bytes
  std::size_t back_up_every = 5;  // every n-th read (n > 1, or 0 for none) is read again
};

// Each read's status, record, record number, bytes read and the record read
// last with its place, a line each.
std::string records_shown(std::string_view bytes, const BufferReads& reads, bool lent);

}  // namespace precipconv::testing
