#pragma once
// The row totals of a station picture: each row's title, its bar and number,
// the bars' scale and their legend.
#include <cstddef>

#include "picture/picture_layout.h"

namespace precipconv {

// The row's title, which viewers show on hovering over the row: its name,
// its total and how many of its days are present.
void write_row_title(SvgText& svg, const PictureModel& model, const PictureRow& row, const Totals& totals);

// The bar of a row's total: solid when every day of the row is present,
// striped when some are missing, none when no day is; beside it, on tall
// enough rows, the total and the share of the days present.
void write_row_bar(SvgText& svg, const PictureModel& model, const Geometry& g, std::size_t row,
                   const Totals& totals);

// The heading of the bars' column and their scale under it, with a tick and
// a label at each round step.
void write_totals_axis(SvgText& svg, const PictureModel& model, const Geometry& g, const Totals& totals);

// The bars' legend: solid for a row with every day present, striped for one
// that misses days, none for one without data.
void write_bar_legend(SvgText& svg, const PictureModel& model, const Geometry& g, int y);

}  // namespace precipconv
