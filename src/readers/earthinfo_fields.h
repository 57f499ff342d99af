#pragma once
// The fields of an Earth Info day line, shared by the reader's general path
// and its fast lane: four leading fields that are not read, a date field
// MM/DD/YYYY, then 25 value fields in inches (hours 1 to 24 and the stated
// total of the day), each closed by "|" and followed by an empty field, all
// within the first 256 columns of the line.
#include <array>
#include <cstddef>
#include <cstdint>

#include "kernels/character_classes.h"
#include "kernels/digit_values.h"
#include "record_io/layout.h"

namespace precipconv::earthinfo {

inline constexpr std::size_t line_columns = 256;
inline constexpr std::size_t date_columns = 10;
inline constexpr std::size_t field_columns = 10;
inline constexpr int leading_fields = 4;
inline constexpr int hours_per_day = 24;
inline constexpr int value_fields = hours_per_day + 1;  // hours 1 to 24, then the stated total
inline constexpr char separator = '|';

inline constexpr Layout value_layout = make_layout("F10.0");

using RecordValues = std::array<std::int32_t, value_fields>;

// Whole hundredths of an inch, truncated toward zero; false when they do not
// fit in an int32.
bool to_hundredths(float inches, std::int32_t& hundredths);

// The columns of the date field's month, day and year; the columns between
// them are skipped.
inline constexpr std::array<std::size_t, 8> date_number_columns = {0, 1, 3, 4, 6, 7, 8, 9};

// The month, day and year of a date field at `date` whose number columns
// hold digits.
inline void date_from_digits(const char* date, std::int16_t& month, std::int16_t& day, std::int16_t& year) {
  month = digits_value<std::int16_t>(date, 2);
  day = digits_value<std::int16_t>(date + 3, 2);
  year = digits_value<std::int16_t>(date + 6, 4);
}

// The fast lane of the date field (its 10 columns at `date`): digits in all of
// its number columns read as the layout's three integer fields. False, with
// nothing stored, for any other field. Its callers ask fast_lanes_on().
inline bool read_plain_date(const char* date, std::int16_t& month, std::int16_t& day, std::int16_t& year) {
  for (const std::size_t column : date_number_columns)
    if (!is_decimal_digit(date[column])) return false;
  date_from_digits(date, month, day, year);
  return true;
}

}  // namespace precipconv::earthinfo
