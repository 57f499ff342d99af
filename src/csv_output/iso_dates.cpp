/*
 * Turns day numbers into date texts, keeping the last date so that a following day needs only a
 * step.
 */
#include "csv_output/iso_dates.h"

#include <cstring>

namespace precipconv {

namespace {

// Fills from the right with leading zeros: 7 in two digits gives "07".
void put_digits(std::int32_t value, int count, char* p) {
  for (int i = count - 1; i >= 0; --i) {
    p[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

std::int32_t days_in_month(const Date& date) {
  constexpr std::array<std::int32_t, 12> lengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const std::int32_t length = lengths[static_cast<std::size_t>(date.month - 1)];
  return date.month == 2 && is_leap_year(date.year) ? length + 1 : length;
}

}  // namespace

char* IsoDates::put(std::int32_t number, char* out) {
  // Before the first call date_ holds no day, so day 1 must not count as a step from 0. A repeated
  // number reuses the text as it stands.
  if (number_ != 0 && number == number_ + 1) {
    step_to_next_day();
  } else if (number != number_) {
    set(number);
  }
  number_ = number;
  std::memcpy(out, text_.data(), text_.size());
  return out + text_.size();
}

void IsoDates::step_to_next_day() {
  // Within a month only the two day digits change. From 28 February this holds in 2000 but not in
  // 1999, which goes on to 1 March.
  if (date_.day < days_in_month(date_)) {
    ++date_.day;
    put_digits(date_.day, 2, text_.data() + 8);
    return;
  }
  date_.day = 1;
  if (++date_.month > 12) {
    date_.month = 1;
    ++date_.year;
  }
  write_text();
}

void IsoDates::set(std::int32_t number) {
  date_ = date_of_day(number);
  write_text();
}

// The calendar's years run from 1900 to 9999: four digits.
void IsoDates::write_text() {
  put_digits(date_.year, 4, text_.data());
  text_[4] = '-';
  put_digits(date_.month, 2, text_.data() + 5);
  text_[7] = '-';
  put_digits(date_.day, 2, text_.data() + 8);
}

}  // namespace precipconv
