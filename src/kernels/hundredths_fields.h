#pragma once
// Text fields of the shape "a.bc||" (three digits around a point, closed by
// a bar and followed by an empty field), read six bytes a field: whether
// bytes have that shape, and the fields' values 100 a + 10 b + c. Twenty-four
// such fields in a row, a day's hours, are read by SSE2 sixteen bytes at a
// time on x86-64, otherwise by their portable twin a field at a time, with
// the same results (a test holds the two together).
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "kernels/byte_words.h"
#include "kernels/sse2_choice.h"

#if PRECIPCONV_SSE2
#include <emmintrin.h>
#endif

namespace precipconv {

namespace hundredths_fields {

inline constexpr std::string_view shape = "D.DD||";
inline constexpr std::size_t field_bytes = shape.size();
inline constexpr std::size_t day_fields = 24;
// The bytes of a day's fields, and those that may be loaded for them.
inline constexpr std::size_t day_bytes = day_fields * field_bytes;
inline constexpr std::size_t day_bytes_loaded = day_bytes + 2;

// The shape as masks of a word that holds a field's bytes, the first the
// lowest: the marks (point and bars) and what they must be, and the digits'
// places.
struct WordShape {
  std::uint64_t mark_places = 0;
  std::uint64_t marks = 0;
  std::uint64_t digit_places = 0;
};

constexpr WordShape word_shape() {
  WordShape word;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    const unsigned at = static_cast<unsigned>(8 * i);
    if (shape[i] == 'D') {
      word.digit_places |= std::uint64_t{0xFF} << at;
    } else {
      word.mark_places |= std::uint64_t{0xFF} << at;
      word.marks |= std::uint64_t{static_cast<unsigned char>(shape[i])} << at;
    }
  }
  return word;
}
inline constexpr WordShape word = word_shape();

}  // namespace hundredths_fields

// Zero when the first six bytes of the word are a field "a.bc||"; the two
// bytes above them are not looked at.
constexpr std::uint64_t hundredths_field_misfit(std::uint64_t field) {
  using hundredths_fields::word;
  return ((field & word.mark_places) ^ word.marks) | non_digit_bytes(field, word.digit_places);
}

// The low halves of the three digit bytes of a field's word (whatever its
// bytes), as 100 a + 10 b + c: the digits' value when it has the shape, at
// most 15 * 111 otherwise.
constexpr std::size_t hundredths_field_digits(std::uint64_t field) {
  return (field & 0x0F) * 100 + (field >> 16 & 0x0F) * 10 + (field >> 24 & 0x0F);
}

// The 24 fields at p (144 bytes, of which 146 may be loaded): their values
// into values[0] to values[23] (values[24] may be written over); false, with
// the values unspecified, when any byte differs from the shape. A field at a
// time.
inline bool portable_read_day_of_hundredths(const char* p, std::array<std::int32_t, 25>& values) {
  using namespace hundredths_fields;
  std::uint64_t misfits = 0;
  for (std::size_t field = 0; field < day_fields; ++field, p += field_bytes) {
    const std::uint64_t bytes = load_word(p);
    misfits |= hundredths_field_misfit(bytes);
    values[field] = static_cast<std::int32_t>(hundredths_field_digits(bytes));
  }
  return misfits == 0;
}

#if PRECIPCONV_SSE2
namespace hundredths_fields {

// Eight loads of sixteen bytes, one every 18 bytes (three fields), each of
// the shape "D.DD||D.DD||D.DD", and the empty field "||" of the third field
// in the two bytes between two loads.
inline constexpr std::size_t fields_per_load = 3;
inline constexpr std::size_t load_step = fields_per_load * field_bytes;
inline constexpr std::size_t loaded_bytes = 16;
static_assert(day_fields % fields_per_load == 0 && load_step - loaded_bytes == 2 &&
              shape.substr(field_bytes - 2) == "||");

// Per byte of a load, minus '0': what a mark must be (0 where a digit goes)
// and the largest value it may have (9 where a digit goes, 0 for a mark).
struct LoadShape {
  std::array<char, loaded_bytes> marks{};
  std::array<char, loaded_bytes> limits{};
  std::array<char, loaded_bytes> digit_places{};
};

constexpr LoadShape make_load_shape() {
  LoadShape load;
  for (std::size_t i = 0; i < loaded_bytes; ++i) {
    const char c = shape[i % field_bytes];
    const bool digit = c == 'D';
    load.marks[i] = digit ? '\0' : static_cast<char>(c - '0');
    load.limits[i] = digit ? '\x09' : '\0';
    load.digit_places[i] = digit ? static_cast<char>(0xFF) : '\0';
  }
  return load;
}
inline constexpr LoadShape load_shape = make_load_shape();

inline __m128i load(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

}  // namespace hundredths_fields

// As portable_read_day_of_hundredths, sixteen bytes at a time. Per load, a
// byte less '0' and then less its mark is at most its limit exactly when it
// fits. The digits as 16-bit words are "a" and "b" + 256 "c" (the marks
// cleared) per field: times 100 and 0x0A01 they give 100 a and, in the high
// byte, 10 b + c, which the word after it adds.
inline bool sse2_read_day_of_hundredths(const char* p, std::array<std::int32_t, 25>& values) {
  using namespace hundredths_fields;
  const __m128i marks = load(load_shape.marks.data());
  const __m128i limits = load(load_shape.limits.data());
  const __m128i digit_places = load(load_shape.digit_places.data());
  const __m128i weights = _mm_setr_epi16(100, 0x0A01, 0, 100, 0x0A01, 0, 100, 0x0A01);
  constexpr unsigned empty_field = static_cast<unsigned char>('|') * 0x0101U;  // "||" as a 16-bit word
  __m128i misfits = _mm_setzero_si128();
  std::uint32_t gap_misfits = 0;
  for (std::size_t field = 0; field < day_fields; field += fields_per_load, p += load_step) {
    const __m128i from_zero = _mm_sub_epi8(load(p), _mm_set1_epi8('0'));
    misfits = _mm_or_si128(misfits, _mm_subs_epu8(_mm_xor_si128(from_zero, marks), limits));
    std::uint16_t gap = 0;
    std::memcpy(&gap, p + loaded_bytes, sizeof gap);
    gap_misfits |= gap ^ empty_field;

    const __m128i products = _mm_mullo_epi16(_mm_and_si128(from_zero, digit_places), weights);
    const __m128i sums = _mm_add_epi16(products, _mm_srli_si128(_mm_srli_epi16(products, 8), 2));
    // Words 0, 3 and 6 to the low halves of dwords 0, 1 and 2.
    const __m128i placed =
        _mm_shufflehi_epi16(_mm_shufflelo_epi16(sums, _MM_SHUFFLE(3, 3, 0, 0)), _MM_SHUFFLE(3, 3, 3, 2));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(values.data() + field), _mm_and_si128(placed, _mm_set1_epi32(0xFFFF)));
  }
  return gap_misfits == 0 && _mm_movemask_epi8(_mm_cmpeq_epi8(misfits, _mm_setzero_si128())) == 0xFFFF;
}
#endif

inline bool read_day_of_hundredths(const char* p, std::array<std::int32_t, 25>& values) {
#if PRECIPCONV_SSE2
  return sse2_read_day_of_hundredths(p, values);
#else
  return portable_read_day_of_hundredths(p, values);
#endif
}

}  // namespace precipconv
