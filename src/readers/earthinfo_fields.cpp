#include "readers/earthinfo_fields.h"

#include <cmath>
#include <limits>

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

}  // namespace precipconv::earthinfo
