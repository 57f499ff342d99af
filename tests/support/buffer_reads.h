#pragma once
// A unit's input buffer read record by record over bytes read ahead in small
// blocks, either in the blocks themselves or copied out of them: what it
// shows after each read, for comparing the two (the tests and a fuzz target).
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "precipconv/byte_io.h"

namespace precipconv::testing {

// Gives `bytes` at most `chunk` at a time, then fails with EIO ("scripted")
// when `fails` is set, else ends.
class ScriptedSource final : public ByteSource {
 public:
  ScriptedSource(std::string bytes, std::size_t chunk, bool fails)
      : bytes_(std::move(bytes)), chunk_(chunk), fails_(fails) {}
  std::size_t read(std::span<char> buffer) override;

 private:
  std::string bytes_;
  std::size_t at_ = 0;
  std::size_t chunk_;
  bool fails_;
};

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
