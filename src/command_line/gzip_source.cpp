/*
 * Decompresses gzip data on demand: a read runs inflate straight into the caller's buffer and
 * fetches another compressed block only when inflate has used up its input and holds no more
 * output. Two flags carry this state from one read to the next, so the end of the source is
 * accepted only after a finished member. Without zlib the factory gives null.
 */
#include "command_line/gzip_source.h"

#if PRECIPCONV_HAVE_ZLIB

#include <zlib.h>

#include <algorithm>
#include <array>
#include <climits>
#include <new>

#include "command_line/compressed_input.h"

namespace precipconv {

namespace {

// 15 bits of window, plus 16: a gzip header and trailer, not a zlib one.
constexpr int gzip_window_bits = 15 + 16;

class GzipSource final : public ByteSource {
 public:
  explicit GzipSource(ByteSource& compressed) : compressed_(compressed) {
    if (inflateInit2(&stream_, gzip_window_bits) != Z_OK) throw std::bad_alloc();
  }
  ~GzipSource() override { inflateEnd(&stream_); }
  GzipSource(const GzipSource&) = delete;
  GzipSource& operator=(const GzipSource&) = delete;

  std::size_t read(std::span<char> buffer) override {
    // With no room, inflate could never produce a byte to return.
    if (buffer.empty()) return 0;
    const auto room = static_cast<uInt>(std::min<std::size_t>(buffer.size(), UINT_MAX));
    stream_.next_out = reinterpret_cast<Bytef*>(buffer.data());
    stream_.avail_out = room;
    for (;;) {
      if (stream_.avail_in == 0 && !output_pending_ && !fill_input()) {
        // A source without a single byte fails too, since the flag starts false.
        if (between_members_) return 0;
        throw_corrupt_input("gzip", "ends inside a member");
      }
      const uInt input_before = stream_.avail_in;
      const int status = inflate(&stream_, Z_NO_FLUSH);
      // Cleared only when input was consumed: if a member's end exactly fills the buffer, the next
      // call runs inflate without input, gets Z_BUF_ERROR and must still count as between members.
      if (stream_.avail_in < input_before) between_members_ = false;
      if (status == Z_STREAM_END) {
        // Another member may follow: gzip files may be concatenated.
        between_members_ = true;
        // Keeps next_in and avail_in, so the bytes left in the block are decoded as the next
        // member.
        inflateReset(&stream_);
      } else if (status != Z_OK && status != Z_BUF_ERROR) {
        throw_corrupt_input("gzip", stream_.msg != nullptr ? stream_.msg : "is corrupt");
      }
      output_pending_ = stream_.avail_out == 0;
      if (const uInt produced = room - stream_.avail_out; produced > 0) return produced;
    }
  }

 private:
  bool fill_input() {
    const std::size_t got = compressed_.read(input_);
    stream_.next_in = reinterpret_cast<Bytef*>(input_.data());
    stream_.avail_in = static_cast<uInt>(got);
    return got > 0;
  }

  ByteSource& compressed_;
  z_stream stream_{};
  std::array<char, 64 * 1024> input_{};
  bool output_pending_ = false;  // the last call filled the buffer: inflate may hold more
  bool between_members_ = false;
};

}  // namespace

std::unique_ptr<ByteSource> make_gzip_source(ByteSource& compressed) { return std::make_unique<GzipSource>(compressed); }

}  // namespace precipconv

#else

namespace precipconv {

std::unique_ptr<ByteSource> make_gzip_source(ByteSource&) { return nullptr; }

}  // namespace precipconv

#endif
