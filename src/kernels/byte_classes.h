#pragma once
// What sixteen bytes are, as bit masks (bit i for byte i): line feeds,
// carriage returns, digits and blanks, and the digits' values. The lanes find
// short lines and check their characters with bit operations on these instead
// of a look at every byte. With SSE2 (x86-64) a few compares of the sixteen
// bytes at once give them; otherwise their portable twins look at each byte,
// with the same results (a test holds the two together).
#include <array>
#include <cstddef>
#include <cstdint>

#include "kernels/sse2_choice.h"

#if PRECIPCONV_SSE2
#include <emmintrin.h>
#endif

namespace precipconv {

inline constexpr std::size_t byte_class_width = 16;

struct ByteClasses {
  std::uint32_t line_feeds = 0;
  std::uint32_t returns = 0;
  std::uint32_t digits = 0;
  std::uint32_t blanks = 0;  // the blank character only, not the tab
  // Each byte's digit value (0 for a byte that is not a digit), the first
  // byte the lowest of the first word.
  std::array<std::uint64_t, 2> digit_values{};
};

#if PRECIPCONV_SSE2
// 0xFF in each of the sixteen bytes that is a digit: a digit less '0' is 0 to
// 9, what the lesser of it and 9 keeps unchanged.
inline __m128i digit_bytes(__m128i bytes) {
  const __m128i from_zero = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
  return _mm_cmpeq_epi8(_mm_min_epu8(from_zero, _mm_set1_epi8(9)), from_zero);
}
#endif

// The place of the lowest set bit of a mask that has one. (std::countr_zero
// must also give 32 for no bit, a branch of its own where the processor's
// instruction leaves that case undefined.)
inline unsigned lowest_bit(std::uint32_t mask) { return static_cast<unsigned>(__builtin_ctz(mask)); }

// The classes of the sixteen bytes at p, a byte at a time.
inline ByteClasses portable_byte_classes(const char* p) {
  ByteClasses classes;
  for (unsigned i = 0; i < byte_class_width; ++i) {
    const char c = p[i];
    const bool digit = c >= '0' && c <= '9';
    classes.line_feeds |= std::uint32_t{c == '\n'} << i;
    classes.returns |= std::uint32_t{c == '\r'} << i;
    classes.digits |= std::uint32_t{digit} << i;
    classes.blanks |= std::uint32_t{c == ' '} << i;
    if (digit) classes.digit_values[i / 8] |= static_cast<std::uint64_t>(c - '0') << (8 * (i % 8));
  }
  return classes;
}

// The places of the byte `c` among the sixteen bytes at p, a byte at a time.
inline std::uint32_t portable_byte_places(const char* p, char c) {
  std::uint32_t places = 0;
  for (unsigned i = 0; i < byte_class_width; ++i) places |= std::uint32_t{p[i] == c} << i;
  return places;
}

// The places of the byte `c` among the sixteen bytes at p.
inline std::uint32_t byte_places(const char* p, char c) {
#if PRECIPCONV_SSE2
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c))));
#else
  return portable_byte_places(p, c);
#endif
}

// The classes of the sixteen bytes at p.
inline ByteClasses byte_classes(const char* p) {
#if PRECIPCONV_SSE2
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const auto mask_of = [](__m128i flags) { return static_cast<std::uint32_t>(_mm_movemask_epi8(flags)); };
  const __m128i digit_flags = digit_bytes(bytes);
  const __m128i values = _mm_and_si128(_mm_sub_epi8(bytes, _mm_set1_epi8('0')), digit_flags);
  ByteClasses classes;
  classes.line_feeds = mask_of(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')));
  classes.returns = mask_of(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')));
  classes.digits = mask_of(digit_flags);
  classes.blanks = mask_of(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')));
  classes.digit_values[0] = static_cast<std::uint64_t>(_mm_cvtsi128_si64(values));
  classes.digit_values[1] = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_srli_si128(values, 8)));
  return classes;
#else
  return portable_byte_classes(p);
#endif
}

}  // namespace precipconv
