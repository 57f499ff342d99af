#pragma once
// zstd input through ZSTD_decompressStream, frames in a row included.
#include <memory>

#include "precipconv/byte_io.h"

namespace precipconv {

#if PRECIPCONV_HAVE_ZSTD
inline constexpr bool zstd_built_in = true;
#else
inline constexpr bool zstd_built_in = false;
#endif

// The decompressed bytes of `compressed`; null when libzstd is not built in.
std::unique_ptr<ByteSource> make_zstd_source(ByteSource& compressed);

}  // namespace precipconv
