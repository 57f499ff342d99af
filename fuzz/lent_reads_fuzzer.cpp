// Records read in the blocks read ahead against records read from copies of
// the same blocks: the same records, counts, places and ends. The first four
// bytes choose the block size, the longest record kept, the source's chunks
// and whether it fails after its bytes; the rest are the file.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "support/buffer_reads.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace precipconv;
  if (size < 4) return 0;
  const testing::BufferReads reads{.block = 1u + data[0] % 64u,
                                   .max_record = 1u + data[1] % 40u,
                                   .chunk = 1u + data[2] % 17u,
                                   .fails = (data[3] & 1u) != 0,
                                   .back_up_every = 2u + (data[3] >> 1) % 7u};
  const fuzzing::Bytes rest(data + 4, size - 4);
  const std::string lent = testing::records_shown(fuzzing::as_text(rest), reads, true);
  const std::string copied = testing::records_shown(fuzzing::as_text(rest), reads, false);
  fuzzing::require(lent == copied, "records read in lent blocks are those read from copies", lent + "\n--\n" + copied);
  return 0;
}
