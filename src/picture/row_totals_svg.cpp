#include "picture/row_totals_svg.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace precipconv {

namespace {

// The share of a row's days present as a whole percent, rounded down so that
// only a complete row shows 100; "<1%" (escaped) for a few days.
void write_share_present(SvgText& svg, const PictureRow& row) {
  const std::int64_t percent = std::int64_t{row.days_present} * 100 / std::max(row.days_in_row, 1);
  if (percent == 0) {
    svg << "&lt;1%";
  } else {
    svg << percent << '%';
  }
}

int bar_length(double total, const Totals& totals) {
  const double value = in_units(total, totals.units);
  if (!(value > 0)) return 0;
  return static_cast<int>(std::lround(std::min(1.0, value / totals.axis.end()) * longest_bar));
}

std::string_view row_totals_heading(const PictureModel& model) {
  switch (model.row_span()) {
    case RowSpan::month:
      return "Month total";
    case RowSpan::year:
      return "Year total";
    case RowSpan::decade:
      return "Mean annual total";
  }
  return {};
}

std::string_view row_word(const PictureModel& model) {
  switch (model.row_span()) {
    case RowSpan::month:
      return "month";
    case RowSpan::year:
      return "year";
    case RowSpan::decade:
      return "decade";
  }
  return {};
}

}  // namespace

// The row's title, which viewers show on hovering over the row: its name,
// its total and how many of its days are present.
void write_row_title(SvgText& svg, const PictureModel& model, const PictureRow& row, const Totals& totals) {
  svg << "<title>";
  write_row_name(svg, model, row);
  svg << ": ";
  if (!row.has_data()) {
    svg << "no data</title>";
    return;
  }
  if (model.by_decade()) {
    svg << "mean annual total ";
    svg.total(row.total, totals.units) << ' ' << units_words(totals.units) << " over ";
    write_count(svg, row.years_present, " year", " years");
    svg << " with data";
  } else {
    svg.total(row.total, totals.units) << ' ' << units_words(totals.units);
  }
  if (row.complete()) {
    svg << ", every day present</title>";
    return;
  }
  svg << ", " << static_cast<std::int64_t>(row.days_present) << " of " << static_cast<std::int64_t>(row.days_in_row)
      << " days present (";
  write_share_present(svg, row);
  svg << ")</title>";
}

// The bar of a row's total: solid when every day of the row is present,
// striped when some are missing, none when no day is; beside it, on tall
// enough rows, the total and the share of the days present.
void write_row_bar(SvgText& svg, const PictureModel& model, const Geometry& g, std::size_t row,
                   const Totals& totals) {
  const PictureRow& r = model.rows()[row];
  const int top = row_top(g, row);
  const int length = r.has_data() ? bar_length(r.total, totals) : 0;
  if (length > 0) {
    svg << "<rect class=\"" << (r.complete() ? "bar-full" : "bar-partial") << "\" x=\"" << bar_left << "\" y=\""
        << top << "\" width=\"" << length << "\" height=\"" << g.cell_height << "\" fill=\""
        << (r.complete() ? bar_fill : partial_bar_fill) << "\"/>";
  }
  if (g.row_totals_as_numbers) {
    svg << "<text x=\"" << bar_left + length + 4 << "\" y=\"" << top + g.cell_height / 2 + 4
        << "\" font-size=\"11\" fill=\"" << ink << "\">";
    if (!r.has_data()) {
      svg << "no data";
    } else {
      svg.total(r.total, totals.units);
      if (!r.complete()) {
        svg << " \xC2\xB7 ";
        write_share_present(svg, r);
      }
    }
    svg << "</text>";
  }
  svg << '\n';
}

// The heading of the bars' column and their scale under it, with a tick and
// a label at each round step.
void write_totals_axis(SvgText& svg, const PictureModel& model, const Geometry& g, const Totals& totals) {
  svg << "<text x=\"" << bar_left << "\" y=\"" << g.grid_top - 9 << "\" font-size=\"11\" fill=\"" << faint_ink << "\">"
      << row_totals_heading(model) << " (" << units_label(totals.units) << ")</text>\n";
  const int axis_y = g.grid_bottom + 6;
  svg << "<g fill=\"" << faint_ink << "\" font-size=\"10\" text-anchor=\"middle\"><rect class=\"axis\" x=\""
      << bar_left << "\" y=\"" << axis_y << "\" width=\"" << longest_bar + 1 << "\" height=\"1\"/>";
  const TotalAxis& axis = totals.axis;
  for (int tick = 0; tick <= axis.ticks; ++tick) {
    const int x = bar_left + static_cast<int>(std::lround(static_cast<double>(tick) / axis.ticks * longest_bar));
    svg << "<rect x=\"" << x << "\" y=\"" << axis_y << "\" width=\"1\" height=\"4\"/><text x=\"" << x << "\" y=\""
        << axis_y + 15 << "\">" << number_text(axis.step * tick, axis.decimals) << "</text>";
  }
  svg << "</g>\n";
}

// The bars' legend: solid for a row with every day present, striped for one
// that misses days, none for one without data.
void write_bar_legend(SvgText& svg, const PictureModel& model, const Geometry& g, int y) {
  const std::string every_day = std::string(row_word(model)) + " with every day present";
  int x = write_legend_entry(svg, margin, y, "bar-full", bar_fill, every_day);
  if (model.has_incomplete_rows()) {
    x = write_legend_entry(svg, x, y, "bar-partial", partial_bar_fill,
                           g.row_totals_as_numbers ? "with days missing (the share present beside the total)"
                                                   : "with days missing");
  }
  const auto rows = model.rows();
  if (std::any_of(rows.begin(), rows.end(), [](const PictureRow& row) { return !row.has_data(); })) {
    svg << "<text x=\"" << x << "\" y=\"" << y + 11 << "\">no bar: no day present</text>\n";
  }
}

}  // namespace precipconv
