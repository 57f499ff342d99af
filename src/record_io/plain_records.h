#pragma once
// Fast lanes of the record layer: the common shapes of input records, read
// straight from a file unit's buffer. Each lane takes a record only when it is
// sure to give what the general statement gives for it (values, status and the
// place in the file); otherwise it takes nothing and leaves that record, and
// everything after it, to the general statement. With the fast lanes off
// (fast_lanes.h) they take nothing.
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "record_io/line_cursor.h"

namespace precipconv {

// The columns of a record of integer fields of the given widths (at most 8
// fields of at most 4 columns each), worked out once for its layout.
class PlainFields {
 public:
  static constexpr std::size_t max_fields = 8;
  static constexpr std::size_t widest_field = 4;

  constexpr PlainFields(std::initializer_list<std::uint8_t> widths) {
    for (const std::uint8_t width : widths) {
      if (count_ == max_fields || width > widest_field) {
        usable_ = false;
        break;
      }
      starts_ |= std::uint32_t{1} << columns_;
      place_lane(width);
      widths_[count_++] = width;
      columns_ += width;
    }
  }

  bool usable() const { return usable_; }
  std::size_t count() const { return count_; }
  std::size_t columns() const { return columns_; }
  std::span<const std::uint8_t> widths() const { return std::span(widths_).first(count_); }
  // A bit for each field's first column, the first column the lowest.
  std::uint32_t starts() const { return starts_; }

  // Within sixteen columns read as two words of digit values, the values of
  // every two columns from an even column form 16-bit lanes of two words,
  // those of every four columns from a multiple of four 32-bit lanes of two
  // more. Aligned: every field is such a lane, field i the lane at
  // lane_shift(i) of word lane_word(i) (0 and 1 the pairs of the first and
  // second eight columns, 2 and 3 their fours).
  bool aligned() const { return aligned_; }
  std::size_t lane_word(std::size_t field) const { return lane_words_[field]; }
  unsigned lane_shift(std::size_t field) const { return lane_shifts_[field]; }

 private:
  constexpr void place_lane(std::uint8_t width) {
    const std::size_t half = columns_ / 8;
    const std::size_t column_in_half = columns_ % 8;
    if (width == 2 && column_in_half % 2 == 0 && columns_ < 16) {
      lane_words_[count_] = static_cast<std::uint8_t>(half);
      lane_shifts_[count_] = static_cast<std::uint8_t>(8 * column_in_half);
    } else if (width == 4 && column_in_half % 4 == 0 && columns_ < 16) {
      lane_words_[count_] = static_cast<std::uint8_t>(2 + half);
      lane_shifts_[count_] = static_cast<std::uint8_t>(8 * column_in_half);
    } else {
      aligned_ = false;
    }
  }

  std::array<std::uint8_t, max_fields> widths_{};
  std::array<std::uint8_t, max_fields> lane_words_{};
  std::array<std::uint8_t, max_fields> lane_shifts_{};
  std::size_t count_ = 0;
  std::size_t columns_ = 0;
  std::uint32_t starts_ = 0;
  bool aligned_ = true;
  bool usable_ = true;
};

// A unit's buffered lines, for a reader that takes several records of the
// plain shapes below in one go: each read either takes its record whole or
// takes nothing, and the unit is stepped over the records taken only by
// take(), all at once, as its reads would have stepped it. Nothing else may
// read the unit, or ask where it stands, between a read here and take().
// With the fast lanes off, or on a unit without a buffer, it takes nothing.
class PlainLines {
 public:
  explicit PlainLines(std::int16_t unit) : cursor_(unit) {}

  // As read_plain_integer_records and read_plain_integer_record below.
  std::size_t read_integer_records(std::span<std::int32_t> values);
  bool read_integer_record(std::span<std::int16_t> values);
  // One record read through a layout of integer fields into int16 items
  // (values.size() of the fields, from the first), when every field holds
  // only digits and blanks and the record ends with the fields (a record that
  // ends earlier leaves the later fields blank: they read as 0). False, with
  // nothing taken, for any other record.
  bool read_integer_fields(const PlainFields& fields, std::span<std::int16_t> values);

  void take() { cursor_.take(); }

 private:
  LineCursor cursor_;
};

// Records that each begin with one plain integer, as a free-form read of one
// int32 item takes it (blanks, an optional sign, 1 to 9 digits, then the
// record's end, a blank, a comma or a slash; the rest is not looked at): one
// value per record, as many as follow in a row and are buffered, at most
// values.size(). Returns how many were taken.
std::size_t read_plain_integer_records(std::int16_t unit, std::span<std::int32_t> values);

// One record that begins with values.size() plain integers (at most 8) within
// the int16 range, separated by blanks or one comma, as a free-form read of
// that many int16 items takes them; the rest of the record is not looked at,
// as by that read. False, with nothing taken, for any other record.
bool read_plain_integer_record(std::int16_t unit, std::span<std::int16_t> values);

// A numeric field of a line held by the program, as an Fw.0 element reads it
// from a blank-padded copy of the field: the fast lane of a plain decimal (1 to
// 7 digits with at most one point, no blanks). False, with nothing stored, for
// any other field. Its caller asks fast_lanes_on() (once for a line of many
// fields).
bool read_plain_decimal_field(std::string_view field, float& value);

}  // namespace precipconv
