#include "readers/earthinfo_lane.h"

#include "record_io/vector_kernels.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <span>

#include "output/calendar.h"
#include "record_io/byte_classes.h"
#include "record_io/plain_records.h"
#include "record_io/transfer.h"

// Why the lane gives what the general path gives: that path reads the line's
// first 256 characters up to its CR or LF (and up to the longest record) into
// a blank-padded copy and looks at nothing beyond its last value field. The
// lane only takes a line whose bytes before the end of that field are all
// within those limits and none of them a CR or LF (the digits, points and bars
// of the fields are checked as such, every other byte it steps over
// explicitly), so the copy would hold exactly these bytes there; blanks of
// the padding would fail every check that the lane requires to pass.

namespace precipconv::earthinfo {

namespace {

bool ends_record(char c) { return c == '\r' || c == '\n'; }

constexpr std::uint64_t ones = 0x0101010101010101;

std::uint64_t load_word(const char* p) {
  std::uint64_t word = 0;
  std::memcpy(&word, p, sizeof word);
  return word;
}

std::uint64_t bytes_equal(std::uint64_t word, char c) {
  return zero_bytes(word ^ (ones * static_cast<unsigned char>(c)));
}

// The common value field as bytes: "d.dd" closed by its bar and followed by
// the empty field, in the order of the text (the lowest byte first).
constexpr std::string_view common_field_shape = "D.DD||";
constexpr std::size_t field_bytes = common_field_shape.size();

// A field's shape as masks of a word that holds its bytes.
struct WordShape {
  std::uint64_t mask = 0;   // the points and bars, and the digits' high halves
  std::uint64_t bytes = 0;  // what they must be
  std::uint64_t digit_highs = 0;
  std::uint64_t digit_sixes = 0;
};

constexpr WordShape word_shape(std::string_view shape) {
  WordShape word;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    const char c = shape[i];
    const unsigned at = static_cast<unsigned>(8 * i);
    const bool digit = c == 'D';
    word.mask |= std::uint64_t{digit ? 0xF0U : 0xFFU} << at;
    word.bytes |= std::uint64_t{digit ? unsigned{'0'} : static_cast<unsigned char>(c)} << at;
    if (digit) {
      word.digit_highs |= std::uint64_t{0xF0} << at;
      word.digit_sixes |= std::uint64_t{6} << at;
    }
  }
  return word;
}

constexpr WordShape common_field = word_shape(common_field_shape);

// Zero when the word has the shape: its points and bars in place, and a
// digit wherever the shape has one (a digit has the high half 3, and adding 6
// keeps it there; a byte that would carry into the next one fails the first
// test).
std::uint64_t shape_difference(std::uint64_t word, const WordShape& shape) {
  return ((word & shape.mask) ^ shape.bytes) |
         (((word + shape.digit_sixes) & shape.digit_highs) ^ (shape.bytes & shape.digit_highs));
}

#if PRECIPCONV_SSE2
// The 144 bytes of the 24 hours' fields as eight loads of sixteen, one every
// 18 bytes (three fields), each of the shape "D.DD||D.DD||D.DD", and the
// empty field "||" of the third field in the two bytes between two loads.
constexpr std::size_t fields_per_load = 3;
constexpr std::size_t load_step = fields_per_load * field_bytes;
constexpr std::size_t loaded_bytes = 16;
static_assert(hours_per_day % fields_per_load == 0 && load_step - loaded_bytes == 2 &&
              common_field_shape.substr(field_bytes - 2) == "||");

// Per byte of a load, minus '0': what a mark must be (0 where a digit goes)
// and the largest value it may have (9 where a digit goes, 0 for a mark).
struct LoadShape {
  std::array<char, loaded_bytes> marks{};
  std::array<char, loaded_bytes> limits{};
  std::array<char, loaded_bytes> digit_places{};
};

constexpr LoadShape make_load_shape() {
  LoadShape shape;
  for (std::size_t i = 0; i < loaded_bytes; ++i) {
    const char c = common_field_shape[i % field_bytes];
    const bool digit = c == 'D';
    shape.marks[i] = digit ? '\0' : static_cast<char>(c - '0');
    shape.limits[i] = digit ? '\x09' : '\0';
    shape.digit_places[i] = digit ? static_cast<char>(0xFF) : '\0';
  }
  return shape;
}
inline constexpr LoadShape load_shape = make_load_shape();

__m128i load(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// The 24 fields "a.bc||" at p: their values 100 a + 10 b + c into slots 0 to
// 23 (slot 24 is written too, with no value); false, with the slots
// unspecified, when any byte differs from that shape. Per load, a byte less
// '0' and then less its mark is at most its limit exactly when it fits. The
// digits as 16-bit words are "a" and "b" + 256 "c" (the marks cleared) per
// field: times 100 and 0x0A01 they give 100 a and, in the high byte, 10 b + c,
// which the word after it adds.
bool read_common_hours(const char* p, RecordValues& slots) {
  const __m128i marks = load(load_shape.marks.data());
  const __m128i limits = load(load_shape.limits.data());
  const __m128i digit_places = load(load_shape.digit_places.data());
  const __m128i weights = _mm_setr_epi16(100, 0x0A01, 0, 100, 0x0A01, 0, 100, 0x0A01);
  constexpr unsigned empty_field = static_cast<unsigned char>(separator) * 0x0101U;  // "||" as a 16-bit word
  __m128i misfits = _mm_setzero_si128();
  std::uint32_t gap_misfits = 0;
  for (std::size_t field = 0; field < hours_per_day; field += fields_per_load, p += load_step) {
    const __m128i from_zero = _mm_sub_epi8(load(p), _mm_set1_epi8('0'));
    misfits = _mm_or_si128(misfits, _mm_subs_epu8(_mm_xor_si128(from_zero, marks), limits));
    std::uint16_t gap = 0;
    std::memcpy(&gap, p + loaded_bytes, sizeof gap);
    gap_misfits |= gap ^ empty_field;

    const __m128i products = _mm_mullo_epi16(_mm_and_si128(from_zero, digit_places), weights);
    const __m128i values = _mm_add_epi16(products, _mm_srli_si128(_mm_srli_epi16(products, 8), 2));
    // Words 0, 3 and 6 to the low halves of dwords 0, 1 and 2.
    const __m128i placed =
        _mm_shufflehi_epi16(_mm_shufflelo_epi16(values, _MM_SHUFFLE(3, 3, 0, 0)), _MM_SHUFFLE(3, 3, 3, 2));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(slots.data() + field), _mm_and_si128(placed, _mm_set1_epi32(0xFFFF)));
  }
  return gap_misfits == 0 && _mm_movemask_epi8(_mm_cmpeq_epi8(misfits, _mm_setzero_si128())) == 0xFFFF;
}
#endif

// The hundredths of every value field "d.dd", indexed by its three digits,
// each read as the general path reads it (the F10.0 layout on the
// blank-padded field, then to_hundredths): the same values by construction.
// Not used at all if any of them could not be read so. The hours are looked up
// before their shape is known, so the table has a slot for every three low
// halves of bytes (up to 15 * 111); those of other bytes are never used.
class DigitPointDigits {
 public:
  DigitPointDigits() {
    for (std::size_t i = 0; i < 1000; ++i) {
      std::array<char, field_columns> field;
      field.fill(' ');
      field[0] = static_cast<char>('0' + i / 100);
      field[1] = '.';
      field[2] = static_cast<char>('0' + i / 10 % 10);
      field[3] = static_cast<char>('0' + i % 10);
      float value = 0.0f;
      complete_ = complete_ && read_fields(std::span<const char>(field), value_layout, {value}, with_status) == 0 &&
                  to_hundredths(value, hundredths_[i]);
      digits_are_hundredths_ = digits_are_hundredths_ && hundredths_[i] == static_cast<std::int32_t>(i);
    }
  }

  // One field and its empty field (six bytes at p) and its hundredths; false
  // for any other bytes.
  bool read_one(const char* p, std::int32_t& hundredths) const {
    if constexpr (std::endian::native != std::endian::little) return false;
    // Two loads of 4 and 2 bytes (one of 6 through memory would wait for its
    // stores to be forwarded).
    std::uint32_t low = 0;
    std::uint16_t high = 0;
    std::memcpy(&low, p, sizeof low);
    std::memcpy(&high, p + sizeof low, sizeof high);
    const std::uint64_t word = low | std::uint64_t{high} << 32;
    if (!complete_ || shape_difference(word, common_field) != 0) return false;
    hundredths = hundredths_[digits_index(word)];
    return true;
  }

  // The 24 hours' fields and their empty fields (144 bytes at p, of which
  // 146 can be loaded) into slots 0 to 23; false, with the slots unspecified,
  // when any of them has another shape. Slot 24 may be written over.
  bool read_hours(const char* p, RecordValues& hundredths) const {
    if constexpr (std::endian::native != std::endian::little) return false;
#if PRECIPCONV_SSE2
    if (complete_ && digits_are_hundredths_) return read_common_hours(p, hundredths);
#endif
    std::uint64_t difference = complete_ ? 0 : 1;
    for (int hour = 0; hour < hours_per_day; ++hour, p += field_bytes) {
      const std::uint64_t word = load_word(p);
      difference |= shape_difference(word, common_field);
      hundredths[static_cast<std::size_t>(hour)] = hundredths_[digits_index(word)];
    }
    return difference == 0;
  }

 private:
  // The three digits of the field that starts the word (any low halves of
  // its bytes 0, 2 and 3).
  static std::size_t digits_index(std::uint64_t word) {
    return (word & 0x0F) * 100 + (word >> 16 & 0x0F) * 10 + (word >> 24 & 0x0F);
  }

  std::array<std::int32_t, 15 * 111 + 1> hundredths_{};
  bool complete_ = true;
  // Whether every "a.bc" reads as 100 a + 10 b + c hundredths, which the
  // hours' read can then work out sixteen bytes at a time.
  bool digits_are_hundredths_ = true;
};

const DigitPointDigits& digit_point_digits() {
  static const DigitPointDigits table;
  return table;
}

#if PRECIPCONV_SSE2
// The places of the bars and of the CRs and LFs among the 32 bytes at p as
// bit masks; just past the fourth bar when it is among them with no CR or LF
// before it, else nullptr.
const char* after_fourth_bar_of_32(const char* p) {
  const auto mask_of = [p](std::size_t at, char c) {
    const __m128i bytes = load(p + at);
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c))));
  };
  const auto of_32 = [&mask_of](char c) { return mask_of(0, c) | mask_of(16, c) << 16; };
  std::uint32_t bars = of_32(separator);
  for (int bar = 1; bar < leading_fields; ++bar) bars &= bars - 1;
  const std::uint32_t fourth_bar = bars & -bars;
  if (fourth_bar == 0 || ((of_32('\r') | of_32('\n')) & (fourth_bar - 1)) != 0) return nullptr;
  return p + lowest_bit(fourth_bar) + 1;
}
#endif

// Just past the fourth bar, or nullptr when a CR, an LF or `limit` comes
// first. The common leading fields fit in 32 bytes; elsewhere eight bytes are
// looked at a time while eight are left before limit.
const char* after_leading_fields(const char* p, const char* limit) {
#if PRECIPCONV_SSE2
  if (limit - p >= 32)
    if (const char* const date = after_fourth_bar_of_32(p)) return date;
#endif
  int bars = 0;
  for (; limit - p >= 8; p += 8) {
    const std::uint64_t word = load_word(p);
    const std::uint64_t end_bytes = bytes_equal(word, '\r') | bytes_equal(word, '\n');
    for (std::uint64_t bar_bytes = bytes_equal(word, separator); bar_bytes != 0; bar_bytes &= bar_bytes - 1) {
      if (++bars < leading_fields) continue;
      const std::uint64_t fourth_bar = bar_bytes & -bar_bytes;
      if ((end_bytes & (fourth_bar - 1)) != 0) return nullptr;
      return p + std::countr_zero(fourth_bar) / 8 + 1;
    }
    if (end_bytes != 0) return nullptr;
  }
  for (; bars < leading_fields; ++p) {
    if (p == limit || ends_record(*p)) return nullptr;
    if (*p == separator) ++bars;
  }
  return p;
}

// The date field and the bar after it (skipped unexamined by the general
// path, but part of the line), from the classes of the sixteen bytes at its
// start: its day number, or 0.
std::int32_t plain_day(const ByteClasses& date) {
  std::uint32_t number_columns = 0;
  for (const std::size_t column : date_number_columns) number_columns |= 1U << column;
  const std::uint32_t other_columns = (1U << (date_columns + 1)) - 1 - number_columns;
  if ((date.digits & number_columns) != number_columns || ((date.returns | date.line_feeds) & other_columns) != 0)
    return 0;
  std::int16_t month = 0;
  std::int16_t day = 0;
  std::int16_t year = 0;
  const auto digit = [&date](std::size_t column) {
    return static_cast<int>(date.digit_values[column / 8] >> (column % 8 * 8) & 0xFF);
  };
  date_from_digits(digit, month, day, year);
  return std::max(day_number(year, month, day), 0);
}

// A value field of another shape than "d.dd" at p, as the general path with
// the lanes on reads it when it is a plain decimal: moves p past the empty
// field after it; false for anything else.
bool read_other_field(const char*& p, const char* limit, std::int32_t& hundredths) {
  const void* found = std::memchr(p, separator, static_cast<std::size_t>(limit - p));
  if (found == nullptr) return false;
  const char* const bar = static_cast<const char*>(found);
  const auto length = static_cast<std::size_t>(bar - p);
  float value = 0.0f;
  if (length > field_columns || !read_plain_decimal_field(std::string_view(p, length), value) ||
      !to_hundredths(value, hundredths) || limit - bar < 2 || bar[1] != separator)
    return false;
  p = bar + 2;
  return true;
}

}  // namespace

std::size_t read_plain_day_line(std::string_view buffered, std::size_t longest, std::int32_t& record_day,
                                RecordValues& values) {
  const char* const line = buffered.data();
  const char* const buffered_end = line + buffered.size();
  const char* const limit = line + std::min({buffered.size(), longest, line_columns});
  const char* const date = after_leading_fields(line, limit);
  // The fields after the date take more than the sixteen bytes of its
  // classes.
  if (date == nullptr || limit - date < static_cast<std::ptrdiff_t>(date_columns + 1) ||
      buffered_end - date < static_cast<std::ptrdiff_t>(byte_class_width))
    return 0;
  record_day = plain_day(byte_classes(date));
  if (record_day == 0) return 0;

  const DigitPointDigits& table = digit_point_digits();
  const char* p = date + date_columns + 1;
  std::size_t field = 0;
  constexpr std::size_t hours_bytes = hours_per_day * field_bytes;
  if (limit - p >= static_cast<std::ptrdiff_t>(hours_bytes) &&
      buffered_end - p >= static_cast<std::ptrdiff_t>(hours_bytes + 2) && table.read_hours(p, values)) {
    field = hours_per_day;
    p += hours_bytes;
  }
  for (; field < values.size(); ++field) {
    if (limit - p >= static_cast<std::ptrdiff_t>(field_bytes) && table.read_one(p, values[field])) {
      p += field_bytes;
      continue;
    }
    if (!read_other_field(p, limit, values[field])) return 0;
  }
  const char* const line_end = p != buffered_end && *p == '\r' ? p + 1 : p;
  const char* const line_feed =
      line_end != buffered_end && *line_end == '\n'
          ? line_end
          : static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(buffered_end - p)));
  if (line_feed == nullptr) return 0;
  return static_cast<std::size_t>(line_feed + 1 - line);
}

}  // namespace precipconv::earthinfo
