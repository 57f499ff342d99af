#pragma once
// The scale of the bars of the row totals: from 0 to a round end, with ticks
// at a round step, so that the bars read against numbers like 20, 40, 60.

namespace precipconv {

struct TotalAxis {
  double step = 1;  // 1, 2 or 5 times a power of ten, in the totals' units
  int ticks = 1;    // steps from 0 to the end
  int decimals = 0; // that the tick labels need
  double end() const { return step * ticks; }
};

// The axis for totals from 0 to `largest` (in the totals' units, 0 or more;
// anything else counts as 0): about four steps, none finer than the units'
// last decimal (`decimals`), the end at or above `largest`.
TotalAxis total_axis(double largest, int decimals);

}  // namespace precipconv
