#include "netcdf_output/amount_unit.h"

namespace precipconv {

double amount_in_unit(std::int64_t hundredths, Units unit) {
  // A sum of 24 int32 hours stays below 2^53 even times 254, so each value
  // below is an exact double before the one rounding division.
  switch (unit) {
    case Units::hundredths:
      return static_cast<double>(hundredths);
    case Units::inches:
      return static_cast<double>(hundredths) / 100.0;
    case Units::millimetres:
      return static_cast<double>(hundredths * 254) / 1000.0;
  }
  return static_cast<double>(hundredths);
}

std::optional<double> scale_factor(Units unit) {
  switch (unit) {
    case Units::hundredths:
      return std::nullopt;
    case Units::inches:
      return 0.01;
    case Units::millimetres:
      return 0.254;
  }
  return std::nullopt;
}

}  // namespace precipconv
