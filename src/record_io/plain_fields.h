#pragma once
// The columns of a record of small integer fields, worked out once for a
// layout, so that a fast lane can read such records without the layout.
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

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

}  // namespace precipconv
