#include "readers/earthinfo_fields.h"

#include <cmath>
#include <limits>

#include "record_io/fast_lanes.h"

namespace precipconv::earthinfo {

namespace {

// Added before truncating so that values whose real32 form lies just below a
// whole hundredth (0.29 is 0.28999999) still give that hundredth.
constexpr float hundredth_allowance = 0.0001f;

}  // namespace

bool to_hundredths(float inches, std::int32_t& hundredths) {
  const double scaled = static_cast<double>(inches) * 100.0 + static_cast<double>(hundredth_allowance);
  const double whole = std::trunc(scaled);
  if (!(whole >= std::numeric_limits<std::int32_t>::min() && whole <= std::numeric_limits<std::int32_t>::max()))
    return false;
  hundredths = static_cast<std::int32_t>(whole);
  return true;
}

bool read_plain_date(const char* date, std::int16_t& month, std::int16_t& day, std::int16_t& year) {
  if (!fast_lanes_on()) return false;
  constexpr std::array<std::size_t, 8> number_columns = {0, 1, 3, 4, 6, 7, 8, 9};
  for (const std::size_t column : number_columns)
    if (date[column] < '0' || date[column] > '9') return false;
  const auto digit = [date](std::size_t column) { return static_cast<std::int16_t>(date[column] - '0'); };
  month = static_cast<std::int16_t>(digit(0) * 10 + digit(1));
  day = static_cast<std::int16_t>(digit(3) * 10 + digit(4));
  year = static_cast<std::int16_t>(((digit(6) * 10 + digit(7)) * 10 + digit(8)) * 10 + digit(9));
  return true;
}

}  // namespace precipconv::earthinfo
