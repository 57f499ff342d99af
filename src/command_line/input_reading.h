#pragma once
// An input file on its way into its conversion: its first bytes, decompressed
// when the file is compressed, for telling its format, and the byte source
// that the conversion reads: the file itself for a plain file that can be
// read twice; otherwise the decompressed bytes, or the first bytes again
// followed by the rest.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "command_line/compressed_input.h"
#include "precipconv/byte_io.h"
#include "record_io/byte_lender.h"
#include "record_io/read_ahead.h"

namespace precipconv {

// A source whose failures are kept for the message: the conversion sees a
// failed read (EIO for a failure that is not the system's, such as a corrupt
// compressed stream), the file's message says what it was.
// It lends the source's bytes on when the source lends them.
class NotedSource final : public ByteSource, public ByteLender {
 public:
  explicit NotedSource(ByteSource& source) : source_(source), lender_(dynamic_cast<ByteLender*>(&source)) {}
  std::size_t read(std::span<char> buffer) override;
  std::size_t lent_block_size() override { return lender_ != nullptr ? lender_->lent_block_size() : 0; }
  std::span<const char> lend_bytes() override;
  const std::string& failure() const { return failure_; }

 private:
  // Runs `take`, noting its failure.
  template <typename Take>
  auto noted(Take&& take);

  ByteSource& source_;
  ByteLender* lender_;
  std::string failure_;
};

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
  // What the conversion reads, from the input's first byte on; taken once.
  ByteSource& source_for_conversion();
  // After the conversion: what went wrong reading the input (a corrupt
  // compressed stream, a failed read), or empty. A compressed input is read
  // to its end first.
  std::string finish();

 private:
  // Reads up to format_sample_size bytes, stopping once `enough` are in.
  bool read_first_bytes(ByteSource& source, std::size_t enough, std::string& reason);
  ByteSource& file_read_ahead();

  int fd_;
  DescriptorSource file_;
  bool consumed_ = false;  // the first bytes were read from the file, not peeked at
  Compression compression_ = Compression::none;
  std::optional<PrefixedSource> prefixed_;
  std::unique_ptr<ByteSource> decompressed_;
  std::string first_bytes_;
  bool whole_input_ = false;  // the first bytes are all of it
  std::optional<PrefixedSource> replayed_;
  std::optional<ReadAhead> ahead_;
  std::optional<NotedSource> noted_;
};

}  // namespace precipconv
