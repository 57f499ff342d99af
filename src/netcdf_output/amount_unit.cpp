#include "netcdf_output/amount_unit.h"

namespace precipconv {

double amount_in_unit(std::int64_t hundredths, AmountUnit unit) {
  // A sum of 24 int32 hours stays below 2^53 even times 254, so each value
  // below is an exact double before the one rounding division.
  switch (unit) {
    case AmountUnit::hundredths_of_inch:
      return static_cast<double>(hundredths);
    case AmountUnit::inches:
      return static_cast<double>(hundredths) / 100.0;
    case AmountUnit::millimetres:
      return static_cast<double>(hundredths * 254) / 1000.0;
  }
  return static_cast<double>(hundredths);
}

std::string_view udunits_text(AmountUnit unit) {
  switch (unit) {
    case AmountUnit::hundredths_of_inch:
      return "0.01 in";
    case AmountUnit::inches:
      return "in";
    case AmountUnit::millimetres:
      return "mm";
  }
  return "0.01 in";
}

std::optional<double> scale_factor(AmountUnit unit) {
  switch (unit) {
    case AmountUnit::hundredths_of_inch:
      return std::nullopt;
    case AmountUnit::inches:
      return 0.01;
    case AmountUnit::millimetres:
      return 0.254;
  }
  return std::nullopt;
}

}  // namespace precipconv
