#pragma once
// Where a conversion reads its input and writes its output: byte streams of
// the caller's. The conversion never closes them; descriptors and file names
// are conveniences built over these (precipconv/conversion.h).
#include <cstddef>
#include <span>

namespace precipconv {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Fills the front of `buffer` with the next bytes and returns their count:
  // 0 at the end of the stream. A failure throws std::system_error with the
  // system's error code.
  virtual std::size_t read(std::span<char> buffer) = 0;
};

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Writes all of `bytes`; a failure throws std::system_error.
  virtual void write(std::span<const char> bytes) = 0;
};

// The buffers between a conversion and its byte streams.
struct FileBufferSizes {
  std::size_t read_block = 64 * 1024;    // bytes asked of the source at a time
  std::size_t max_record = 1024 * 1024;  // longest readable part kept of an input record
  std::size_t write_block = 256 * 1024;  // bytes collected before a write to the sink
};

// A descriptor of the caller's as a source or a sink; never closed here.
class DescriptorSource final : public ByteSource {
 public:
  explicit DescriptorSource(int fd) : fd_(fd) {}
  std::size_t read(std::span<char> buffer) override;

 private:
  int fd_;
};

class DescriptorSink final : public ByteSink {
 public:
  explicit DescriptorSink(int fd) : fd_(fd) {}
  void write(std::span<const char> bytes) override;
  // The descriptor written to.
  int descriptor() const { return fd_; }

 private:
  int fd_;
};

}  // namespace precipconv
