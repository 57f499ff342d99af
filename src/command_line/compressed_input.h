#pragma once
// Compressed inputs: told by their magic bytes, read through a byte source
// that decompresses another. gzip (zlib) and zstd (libzstd) are each built in
// when the build found their library.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "precipconv/byte_io.h"

namespace precipconv {

enum class Compression : std::uint8_t { none, gzip, zstd };

// The longest magic bytes of a compression.
inline constexpr std::size_t magic_bytes_length = 4;

// The compression whose magic bytes `first_bytes` start with.
Compression compression_of(std::string_view first_bytes);

// "gzip", "zstd".
std::string_view compression_name(Compression compression);

// Whether this program can read inputs of `compression`.
bool compression_built_in(Compression compression);

// A source of the decompressed bytes of `compressed`, which must outlive it;
// null when the program was built without the library, and `missing` then
// says how to build it in. A corrupt or cut stream throws std::system_error
// when it is read.
std::unique_ptr<ByteSource> decompressing_source(Compression compression, ByteSource& compressed,
                                                 std::string& missing);

// What a decompressing source throws for data it cannot decompress: its
// text is "COMPRESSION input WHAT", without the system's message.
class CorruptInput final : public std::system_error {
 public:
  explicit CorruptInput(std::string text);
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  std::string text_;
};

[[noreturn]] void throw_corrupt_input(std::string_view compression, std::string_view what);

}  // namespace precipconv
