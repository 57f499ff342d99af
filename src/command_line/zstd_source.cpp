/*
 * Decompresses zstd data on demand, feeding the decoder from the wrapped source until some output
 * appears. The decoder and the unread part of its input carry over from one read to the next. Data
 * the decoder rejects goes to throw_corrupt_input. In a build without zstd the factory returns a
 * null pointer, which callers must check for.
 */
#include "command_line/zstd_source.h"

#if PRECIPCONV_HAVE_ZSTD

#include <zstd.h>

#include <array>
#include <new>

#include "command_line/compressed_input.h"

namespace precipconv {

namespace {

class ZstdSource final : public ByteSource {
 public:
  explicit ZstdSource(ByteSource& compressed) : compressed_(compressed), stream_(ZSTD_createDStream()) {
    if (stream_ == nullptr) throw std::bad_alloc();
  }
  ~ZstdSource() override { ZSTD_freeDStream(stream_); }
  ZstdSource(const ZstdSource&) = delete;
  ZstdSource& operator=(const ZstdSource&) = delete;

  std::size_t read(std::span<char> buffer) override {
    // With no room for output, the loop below could never reach its return of decoded bytes.
    if (buffer.empty()) return 0;
    ZSTD_outBuffer output{buffer.data(), buffer.size(), 0};
    for (;;) {
      if (input_.pos == input_.size && !output_pending_ && !fill_input()) {
        if (frame_complete_) return 0;
        throw_corrupt_input("zstd", "ends inside a frame");
      }
      const std::size_t status = ZSTD_decompressStream(stream_, &output, &input_);
      if (ZSTD_isError(status) != 0) throw_corrupt_input("zstd", ZSTD_getErrorName(status));
      // 0: a frame is decoded and flushed; frames may follow one another.
      frame_complete_ = status == 0;
      output_pending_ = output.pos == output.size;
      // A call may take in input, such as a frame header, and give no output; returning 0 then
      // would look like the end of the data.
      if (output.pos > 0) return output.pos;
    }
  }

 private:
  // Overwrites bytes_, so it may run only when input_ is used up.
  bool fill_input() {
    const std::size_t got = compressed_.read(bytes_);
    input_ = ZSTD_inBuffer{bytes_.data(), got, 0};
    return got > 0;
  }

  // Held by reference: the compressed source must outlive this one.
  ByteSource& compressed_;
  ZSTD_DStream* stream_;
  std::array<char, 64 * 1024> bytes_{};
  ZSTD_inBuffer input_{nullptr, 0, 0};
  bool output_pending_ = false;  // the last call filled the buffer: the decoder may hold more
  bool frame_complete_ = false;
};

}  // namespace

std::unique_ptr<ByteSource> make_zstd_source(ByteSource& compressed) { return std::make_unique<ZstdSource>(compressed); }

}  // namespace precipconv

#else

namespace precipconv {

std::unique_ptr<ByteSource> make_zstd_source(ByteSource&) { return nullptr; }

}  // namespace precipconv

#endif
