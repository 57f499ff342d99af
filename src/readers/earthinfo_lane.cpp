#include "readers/earthinfo_lane.h"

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

#if defined(__SSE2__) && defined(__x86_64__)
// The 144 bytes of the 24 hours' fields as nine blocks of sixteen: the shape
// repeats every six bytes, so a block starts at place 0, 4 or 2 of a field.
// Per block, the points and bars it must hold (0 where a digit goes) and
// where its digits go.
struct HoursBlock {
  std::array<char, 16> marks{};
  std::array<char, 16> digits{};
};
inline constexpr std::size_t hours_blocks = hours_per_day * field_bytes / 16;
static_assert(hours_blocks * 16 == hours_per_day * field_bytes);

constexpr std::array<HoursBlock, 3> make_hours_blocks() {
  std::array<HoursBlock, 3> blocks{};
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    for (std::size_t i = 0; i < 16; ++i) {
      const char c = common_field_shape[(16 * b + i) % field_bytes];
      if (c == 'D')
        blocks[b].digits[i] = static_cast<char>(0xFF);
      else
        blocks[b].marks[i] = c;
    }
  }
  return blocks;
}
inline constexpr std::array<HoursBlock, 3> hours_block_shapes = make_hours_blocks();

// Every one of the 24 fields "d.dd" and its empty field, sixteen bytes at a
// time: each point and bar in place, a digit 0 to 9 wherever one goes.
bool hours_have_common_shape(const char* p) {
  const auto vector = [](const std::array<char, 16>& bytes) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data()));
  };
  int failed = 0;
  for (std::size_t block = 0; block < hours_blocks; ++block) {
    const HoursBlock& shape = hours_block_shapes[block % 3];
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * block));
    const __m128i digit_places = vector(shape.digits);
    const __m128i digits = digit_bytes(bytes);
    const __m128i marks = _mm_cmpeq_epi8(bytes, vector(shape.marks));
    const __m128i fitting = _mm_or_si128(_mm_and_si128(digit_places, digits), _mm_andnot_si128(digit_places, marks));
    failed |= _mm_movemask_epi8(fitting) ^ 0xFFFF;
  }
  return failed == 0;
}

// The 24 fields' values 100 a + 10 b + c (fields "a.bc" at p) into slots 0 to
// 23; slot 24 is written too, with no value. One load of sixteen bytes holds
// the digits of three fields (their bytes 0 to 3 at 0, 6 and 12): as eight
// 16-bit words, a field's "a." and "bc" are its first two, so each word's
// low byte times 100, 10 or 0 and high byte times 0, 1 or 0, plus the next
// word, give a field's value in words 0, 3 and 6.
void hours_from_digits(const char* p, RecordValues& slots) {
  const __m128i low_weights = _mm_setr_epi16(100, 10, 0, 100, 10, 0, 100, 10);
  const __m128i high_weights = _mm_setr_epi16(0, 1, 0, 0, 1, 0, 0, 1);
  constexpr std::size_t fields_per_load = 3;
  for (std::size_t field = 0; field < hours_per_day; field += fields_per_load) {
    const __m128i bytes = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + field * field_bytes)),
                                       _mm_set1_epi8('0'));
    const __m128i lows = _mm_mullo_epi16(_mm_and_si128(bytes, _mm_set1_epi16(0x00FF)), low_weights);
    const __m128i highs = _mm_mullo_epi16(_mm_srli_epi16(bytes, 8), high_weights);
    const __m128i parts = _mm_add_epi16(lows, highs);
    const __m128i values = _mm_add_epi16(parts, _mm_srli_si128(parts, 2));
    // Words 0, 3 and 6 to the low halves of dwords 0, 1 and 2.
    const __m128i placed =
        _mm_shufflehi_epi16(_mm_shufflelo_epi16(values, _MM_SHUFFLE(3, 3, 0, 0)), _MM_SHUFFLE(3, 3, 3, 2));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(slots.data() + field), _mm_and_si128(placed, _mm_set1_epi32(0xFFFF)));
  }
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
#if defined(__SSE2__) && defined(__x86_64__)
    if (complete_ && digits_are_hundredths_) {
      hours_from_digits(p, hundredths);
      return hours_have_common_shape(p);
    }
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

// Just past the fourth bar, or nullptr when a CR, an LF or `limit` comes
// first. Eight bytes are looked at a time while eight are left before limit.
const char* after_leading_fields(const char* p, const char* limit) {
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

// The date field at `date` and the bar after it (skipped unexamined by the
// general path, but part of the line): its day number, or 0.
std::int32_t plain_day(const char* date) {
  if (ends_record(date[2]) || ends_record(date[5]) || ends_record(date[date_columns])) return 0;
  std::int16_t month = 0;
  std::int16_t day = 0;
  std::int16_t year = 0;
  if (!read_plain_date(date, month, day, year)) return 0;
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
  if (date == nullptr || limit - date < static_cast<std::ptrdiff_t>(date_columns + 1)) return 0;
  record_day = plain_day(date);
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
  const char* const line_feed =
      p != buffered_end && *p == '\n'
          ? p
          : static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(buffered_end - p)));
  if (line_feed == nullptr) return 0;
  return static_cast<std::size_t>(line_feed + 1 - line);
}

}  // namespace precipconv::earthinfo
