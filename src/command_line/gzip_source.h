#pragma once
// gzip input through zlib's inflate, concatenated members included.
#include <memory>

#include "precipconv/byte_io.h"

namespace precipconv {

#if PRECIPCONV_HAVE_ZLIB
inline constexpr bool gzip_built_in = true;
#else
inline constexpr bool gzip_built_in = false;
#endif

// The decompressed bytes of `compressed`; null when zlib is not built in.
std::unique_ptr<ByteSource> make_gzip_source(ByteSource& compressed);

}  // namespace precipconv
