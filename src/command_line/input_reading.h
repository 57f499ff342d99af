#pragma once
// An input file on its way into its conversion: its first bytes, decompressed
// when the file is compressed, for telling its format, and the descriptor that
// the conversion reads. That is the file's own descriptor for a plain file
// that can be read twice; otherwise a feeder's socket that gives the
// decompressed bytes, or the first bytes again followed by the rest.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "command_line/compressed_input.h"
#include "command_line/source_feeder.h"

namespace precipconv {

// The bytes already read from a stream, then the rest of it.
class PrefixedSource final : public ByteSource {
 public:
  PrefixedSource(std::string prefix, ByteSource& rest) : prefix_(std::move(prefix)), rest_(rest) {}
  std::size_t read(std::span<char> buffer) override;

 private:
  std::string prefix_;
  std::size_t at_ = 0;
  ByteSource& rest_;
};

class InputReading {
 public:
  // `fd` is the open input, which the caller closes after the conversion.
  explicit InputReading(int fd) : fd_(fd), file_(fd) {}

  // Reads the first bytes (a few only of a stream whose format is given);
  // false with `reason` set when they cannot be read or the file is
  // compressed in a way this program cannot read.
  bool start(bool format_given, std::string& reason);
  Compression compression() const { return compression_; }
  // The format told from the first bytes; 0 with `reason` set, saying what
  // they show, when none fits.
  std::int16_t detected_format(std::string& reason) const;
  // The descriptor for the conversion, which closes it; -1 with `reason` set.
  int descriptor_for_conversion(std::string& reason);
  // After the conversion: what went wrong reading the input (a corrupt
  // compressed stream, a failed read), or empty.
  std::string finish();

 private:
  // Reads up to format_sample_size bytes, stopping once `enough` are in.
  bool read_first_bytes(ByteSource& source, std::size_t enough, std::string& reason);

  int fd_;
  DescriptorSource file_;
  bool consumed_ = false;  // the first bytes were read from the file, not peeked at
  Compression compression_ = Compression::none;
  std::optional<PrefixedSource> prefixed_;
  std::unique_ptr<ByteSource> decompressed_;
  std::string first_bytes_;
  bool whole_input_ = false;  // the first bytes are all of it
  std::optional<SourceFeeder> feeder_;
};

}  // namespace precipconv
