/*
 * Turns the model's row and column counts into pixel positions for a station picture, and writes
 * the names, counts and legend entries that its parts share. geometry_of stacks the vertical
 * positions, each resting on the one before, from the heading lines down to the full height.
 * row_top and cell_left then need only that Geometry and an index to place a cell.
 */
#include "picture/picture_layout.h"

#include <algorithm>

namespace precipconv {

// Characters of UTF-8 text, for a rough width of a label.
int characters_in(std::string_view text) {
  // Counts the bytes that do not have the form 10xxxxxx, so a two-byte character such as "·"
  // counts once.
  return static_cast<int>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0u) != 0x80u; }));
}


Totals totals_of(const PictureModel& model, const PictureHeading& heading) {
  Totals totals;
  totals.units = heading.units.value_or(Units::inches);
  totals.axis = total_axis(in_units(model.largest_row_total(), totals.units), decimals_of(totals.units));
  return totals;
}


Geometry geometry_of(const PictureModel& model, int heading_lines) {
  Geometry g;
  g.columns = model.columns();
  g.cell_width = std::clamp(widest_grid / g.columns, narrowest_cell, widest_cell);
  const int rows = static_cast<int>(model.rows().size());
  const int room = model.by_decade() ? 800 : 600;
  // 30 year rows get 600 / 30 = 20 pixels each. The upper limit keeps a few rows from growing
  // huge, the lower one lets a long record exceed the room, and max avoids dividing by zero
  // without rows.
  g.pitch = std::clamp(room / std::max(rows, 1), model.by_decade() ? 2 : 4, 40);
  const int gap = g.pitch >= 12 ? 2 : g.pitch >= 6 ? 1 : 0;
  g.cell_height = g.pitch - gap;
  g.grid_top = title_baseline + (heading_lines - 1) * heading_line_height + 42;
  g.grid_bottom = g.grid_top + rows * g.pitch - gap;
  constexpr std::array<int, 10> label_steps = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};
  // The smallest step that leaves 14 pixels between labels: at pitch 4 it is 5, since 2 * 4 = 8 is
  // too tight. Searching up to end() - 1 keeps the result dereferenceable.
  g.label_every =
      *std::find_if(label_steps.begin(), label_steps.end() - 1, [&](int step) { return step * g.pitch >= 14; });
  g.row_totals_as_numbers = g.pitch >= 12;
  g.legend_top = g.grid_bottom + 50;
  g.height = g.legend_top + legend_line_height + 12 + legend_swatch_height + margin;
  return g;
}

int row_top(const Geometry& g, std::size_t row) { return g.grid_top + static_cast<int>(row) * g.pitch; }

int cell_left(const Geometry& g, std::int16_t column) { return grid_left + column * g.cell_width; }

void write_count(SvgText& svg, std::int64_t count, std::string_view one, std::string_view more) {
  // The word follows the number directly, so it must bring its own leading space; 0 takes the
  // plural.
  svg << count << (count == 1 ? one : more);
}

// A row's name in its label and its title: "1994", "1990s", "Jun 1994".
void write_row_name(SvgText& svg, const PictureModel& model, const PictureRow& row) {
  if (model.by_month()) svg << month_names[static_cast<std::size_t>(row.month - 1)] << ' ';
  svg << static_cast<std::int64_t>(row.first_year) << (model.by_decade() ? "s" : "");
}

// One entry of the legend: a swatch and its label; returns the x of the next.
int write_legend_entry(SvgText& svg, int x, int y, std::string_view name, std::string_view fill,
                       std::string_view label) {
  svg << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << legend_swatch_width << "\" height=\""
      << legend_swatch_height << "\" class=\"legend-" << name << "\" fill=\"" << fill << "\" stroke=\"#bdbdbd\"/>";
  svg << "<text x=\"" << x + legend_swatch_width + 5 << "\" y=\"" << y + 11 << "\">" << label << "</text>\n";
  return x + legend_swatch_width + 5 + characters_in(label) * 6 + 18;
}

int write_legend_entry(SvgText& svg, int x, int y, CellClass cell_class, std::string_view label) {
  return write_legend_entry(svg, x, y, class_name(cell_class), class_fills[static_cast<std::size_t>(cell_class)],
                            label);
}

}  // namespace precipconv
