#pragma once
// What a file unit reads from and writes to: a descriptor that the unit
// opened and owns, or the caller's byte source and sink, which it never
// closes.
#include <sys/types.h>

#include <cstddef>

#include "precipconv/byte_io.h"
#include "record_io/byte_lender.h"
#include "record_io/io_status.h"

namespace precipconv {

struct FileEnds {
  int fd = -1;  // the unit's own descriptor, or -1
  ByteSource* source = nullptr;  // with fd, what reads it ahead
  ByteLender* lender = nullptr;  // the source, when it lends its bytes
  ByteSink* sink = nullptr;
  // The descriptor that the sink writes to straight, when that is known
  // (write_behind.h), or -1.
  int sink_fd = -1;

  bool is_open() const { return fd >= 0 || source != nullptr || sink != nullptr; }
};

// Reads what comes next, up to `size` bytes: their count, 0 at the end, or -1
// with errno set. A source without bytes to give reads as ended.
ssize_t read_some(const FileEnds& ends, char* data, std::size_t size);

// Writes every byte: 0, or the status of the failure.
IoStatus write_every_byte(const FileEnds& ends, const char* data, std::size_t size);

}  // namespace precipconv
