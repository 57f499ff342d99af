#pragma once
// Where the parts of a station picture go, its colours, and the pieces of text
// that more than one part of it writes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "picture/picture_model.h"
#include "picture/station_picture.h"
#include "picture/svg_text.h"
#include "picture/total_axis.h"
#include "picture/total_units.h"

namespace precipconv {

// A light-to-dark ramp from green to blue whose lightness (CIE L*) falls by
// 10 to 18 at each step, 96 84 73 63 51 40 22, so that it reads for
// colour-blind readers and in greyscale; dry days are a plain pale tone,
// missing days a grey hatch.
inline constexpr std::array<std::string_view, cell_class_count> class_fills = {
    "#f6f4ee", "#b2dda0", "#6cc3bb", "#3aa3cc", "#2680b9", "#225ea8", "#0c2c84", "#ae017e", "url(#missing)"};
inline constexpr std::string_view mark_fill = "#e6550d";
inline constexpr std::string_view bar_fill = "#8c8c8c";

inline constexpr std::string_view partial_bar_fill = "url(#partial)";
inline constexpr std::string_view ink = "#222222";
inline constexpr std::string_view faint_ink = "#555555";

inline constexpr std::array<std::string_view, 12> month_names = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

inline constexpr int margin = 20;
inline constexpr int grid_left = 78;  // room for the row labels
inline constexpr int narrowest_cell = 3;
inline constexpr int widest_cell = 36;
inline constexpr int widest_grid = columns_per_year_row * narrowest_cell;
inline constexpr int bar_left = grid_left + widest_grid + 14;
inline constexpr int longest_bar = 110;
inline constexpr int picture_width = bar_left + longest_bar + 80 + margin;  // room for "1234.56 · 99%"
inline constexpr int title_baseline = 34;
inline constexpr int heading_line_height = 21;
inline constexpr int legend_swatch_width = 26;
inline constexpr int legend_swatch_height = 14;
inline constexpr int legend_line_height = 24;

// What the picture says of totals: their units and the scale of the bars.
struct Totals {
  Units units = Units::inches;
  TotalAxis axis;
};
Totals totals_of(const PictureModel& model, const PictureHeading& heading);

// Where the rows go: the taller the rows, the fewer there are, up to a
// picture of about 600 pixels (800 for decade rows).
struct Geometry {
  int columns = columns_per_year_row;
  int cell_width = narrowest_cell;  // wider for the 31 columns of month rows
  int pitch = 0;                    // from the top of one row to the next
  int cell_height = 0;              // the pitch less the gap between rows
  int grid_top = 0;
  int grid_bottom = 0;
  int label_every = 1;  // row labels go to years (or decades) that are multiples of this
  bool row_totals_as_numbers = false;
  int legend_top = 0;
  int height = 0;
};
Geometry geometry_of(const PictureModel& model, int heading_lines);
// The top of row `row` and the left of column `column`.
int row_top(const Geometry& g, std::size_t row);
int cell_left(const Geometry& g, std::int16_t column);

// Characters of UTF-8 text, for a rough width of a label.
int characters_in(std::string_view text);

// "1 day" or "2 days": the count and the word for one or for more.
void write_count(SvgText& svg, std::int64_t count, std::string_view one, std::string_view more);

// A row's name in its label and its title: "1994", "1990s", "Jun 1994".
void write_row_name(SvgText& svg, const PictureModel& model, const PictureRow& row);

// One entry of the legend: a swatch and its label; returns the x of the next.
int write_legend_entry(SvgText& svg, int x, int y, std::string_view name, std::string_view fill,
                       std::string_view label);
int write_legend_entry(SvgText& svg, int x, int y, CellClass cell_class, std::string_view label);

}  // namespace precipconv
