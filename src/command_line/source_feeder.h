#pragma once
// An input given as a byte source, for a conversion that reads a descriptor:
// a thread copies the source into one end of a socket pair, and the
// conversion reads the other end. A socket, not a pipe: when the conversion
// stops early and closes its end, the copy ends with an error instead of a
// SIGPIPE for the whole process.
#include <cstddef>
#include <span>
#include <string>
#include <thread>

#include "precipconv/byte_io.h"

namespace precipconv {

// Reads a descriptor from its current position, without closing it.
class DescriptorSource final : public ByteSource {
 public:
  explicit DescriptorSource(int fd) : fd_(fd) {}
  std::size_t read(std::span<char> buffer) override;

 private:
  int fd_;
};

class SourceFeeder {
 public:
  // Feeds `first_bytes`, then the rest of `source`, which must outlive the
  // feeder.
  SourceFeeder(std::string first_bytes, ByteSource& source);
  ~SourceFeeder();  // waits for the copy
  SourceFeeder(const SourceFeeder&) = delete;
  SourceFeeder& operator=(const SourceFeeder&) = delete;

  // The end for the conversion, which closes it; -1 with errno set when the
  // socket pair could not be made. Taken once.
  int take_reading_end();
  // Waits for the copy to end; what went wrong reading the source, or empty.
  // (A conversion that closed its end early is not the source's fault.)
  std::string finish();

 private:
  void copy();
  bool send_all(std::span<const char> bytes);

  std::string first_bytes_;
  ByteSource& source_;
  int reading_end_ = -1;
  int writing_end_ = -1;
  std::string error_;
  std::thread copier_;
};

}  // namespace precipconv
