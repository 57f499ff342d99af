/*
 * Plays a byte string through the read-ahead into an input buffer and sets down as text what each
 * read shows, so that runs with `lent` on and off can be compared.
 */
#include "support/buffer_reads.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <span>
#include <sstream>
#include <system_error>

#include "record_io/file_buffer.h"
#include "record_io/read_ahead.h"

namespace precipconv::testing {

std::size_t ScriptedSource::read(std::span<char> buffer) {
  const std::size_t size = std::min({buffer.size(), chunk_, bytes_.size() - at_});
  // An empty `buffer` also gives size 0, so only a request with room in it raises the failure.
  if (size == 0 && fails_ && !buffer.empty()) throw std::system_error(EIO, std::generic_category(), "scripted");
  std::memcpy(buffer.data(), bytes_.data() + at_, size);
  at_ += size;
  return size;
}

std::string records_shown(std::string_view bytes, const BufferReads& reads, bool lent) {
  // A chunk of 0 would look like the end of the bytes at the first read.
  ScriptedSource source(std::string(bytes), std::max<std::size_t>(reads.chunk, 1), reads.fails);
  ReadAhead ahead(source, -1, reads.block, 3);
  FileEnds file{.source = &ahead};
  if (lent) file.lender = &ahead;
  InputFileBuffer buffer;
  buffer.reset(reads.block, reads.max_record);
  std::string shown;
  for (std::size_t turn = 1;; ++turn) {
    std::string_view record;
    const IoStatus status = buffer.next_record(file, record);
    std::ostringstream line;
    line << status << " [" << record << "] " << buffer.record_number() << " " << buffer.bytes_read();
    // After a failed read the record read last may be held or gone,
    // depending on where the blocks fell; it is never another's bytes.
    if (status == io_status::done || status == io_status::end_of_file)
      line << " " << buffer.last_record_offset().value_or(99999) << " [" << buffer.last_record() << "]";
    shown += line.str() + "\n";
    if (status != io_status::done) break;
    // With 5, turns 6 and 11 read again the records of turns 5 and 10; 1 is left out, since
    // stepping back after every read would never reach the end.
    if (reads.back_up_every > 1 && turn % reads.back_up_every == 0) buffer.back_up();
  }
  return shown;
}

}  // namespace precipconv::testing
