/*
 * Tells a compressed input by its first bytes and puts a decompressing source over the compressed
 * one, or explains which library the build lacks; data that cannot be decompressed is reported
 * through one exception type.
 */
#include "command_line/compressed_input.h"

#include <utility>

#include "command_line/gzip_source.h"
#include "command_line/zstd_source.h"

namespace precipconv {

// An input shorter than the magic bytes, even an empty one, matches neither and counts as
// uncompressed.
Compression compression_of(std::string_view first_bytes) {
  if (first_bytes.starts_with("\x1f\x8b")) return Compression::gzip;
  if (first_bytes.starts_with("\x28\xb5\x2f\xfd")) return Compression::zstd;
  return Compression::none;
}

std::string_view compression_name(Compression compression) {
  switch (compression) {
    case Compression::gzip: return "gzip";
    case Compression::zstd: return "zstd";
    case Compression::none: break;
  }
  return "none";
}

bool compression_built_in(Compression compression) {
  switch (compression) {
    case Compression::gzip: return gzip_built_in;
    case Compression::zstd: return zstd_built_in;
    case Compression::none: break;
  }
  // Uncompressed input needs no library.
  return true;
}

std::unique_ptr<ByteSource> decompressing_source(Compression compression, ByteSource& compressed,
                                                 std::string& missing) {
  if (!compression_built_in(compression)) {
    const std::string_view library = compression == Compression::gzip ? "zlib (zlib1g-dev)" : "libzstd (libzstd-dev)";
    // Begins with a verb, so that it reads on from the input's name.
    missing = "is " + std::string(compression_name(compression)) + "-compressed, and this precipconv was built without " +
              std::string(library) + "; install it and build again, or decompress the file first";
    return nullptr;
  }
  // Expects gzip or zstd: whatever is not gzip goes to the zstd source.
  if (compression == Compression::gzip) return make_gzip_source(compressed);
  return make_zstd_source(compressed);
}

// The text is kept apart from the base, whose own what() would add the system's message for the
// error code.
CorruptInput::CorruptInput(std::string text)
    : std::system_error(std::make_error_code(std::errc::illegal_byte_sequence)), text_(std::move(text)) {}

void throw_corrupt_input(std::string_view compression, std::string_view what) {
  throw CorruptInput(std::string(compression) + " input " + std::string(what));
}

}  // namespace precipconv
