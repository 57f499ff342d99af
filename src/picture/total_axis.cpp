#include "picture/total_axis.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace precipconv {

namespace {

constexpr double steps_wanted = 4;

}  // namespace

TotalAxis total_axis(double largest, int decimals) {
  const double finest = std::pow(10.0, -decimals);
  TotalAxis axis;
  if (!(largest > 0) || !std::isfinite(largest)) {
    axis.step = 1;
    axis.decimals = 0;
    return axis;
  }
  const double rough = largest / steps_wanted;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  constexpr std::array<double, 4> multiples = {1, 2, 5, 10};
  // Some multiple always passes: 10 times the power of ten exceeds `rough`.
  const double multiple = *std::find_if(multiples.begin(), multiples.end() - 1,
                                        [&](double m) { return m * power >= rough * (1 - 1e-12); });
  axis.step = std::max(multiple * power, finest);
  // A largest total just above a round number (by the rounding of its sum) is
  // not worth a step more.
  axis.ticks = std::max(1, static_cast<int>(std::ceil(largest / axis.step * (1 - 1e-12))));
  axis.decimals = std::max(0, static_cast<int>(-std::floor(std::log10(axis.step) + 1e-9)));
  return axis;
}

}  // namespace precipconv
