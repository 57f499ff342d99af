#include "picture/picture_svg.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "output/calendar.h"
#include "picture/svg_text.h"
#include "precipconv/formats.h"

namespace precipconv {

namespace {

// A light-to-dark ramp from green to blue whose lightness (CIE L*) falls by
// 10 to 18 at each step, 96 84 73 63 51 40 22, so that it reads for
// colour-blind readers and in greyscale; dry days are a plain pale tone,
// missing days a grey hatch.
constexpr std::array<std::string_view, cell_class_count> class_fills = {
    "#f6f4ee", "#b2dda0", "#6cc3bb", "#3aa3cc", "#2680b9", "#225ea8", "#0c2c84", "#ae017e", "url(#missing)"};
constexpr std::string_view mark_fill = "#e6550d";
constexpr std::string_view bar_fill = "#8c8c8c";
constexpr std::string_view ink = "#222222";
constexpr std::string_view faint_ink = "#555555";

constexpr std::array<std::string_view, 12> month_names = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

constexpr int margin = 20;
constexpr int grid_left = 78;  // room for the row labels
constexpr int narrowest_cell = 3;
constexpr int widest_cell = 36;
constexpr int widest_grid = columns_per_row * narrowest_cell;
constexpr int bar_left = grid_left + widest_grid + 14;
constexpr int longest_bar = 110;
constexpr int picture_width = bar_left + longest_bar + 60 + margin;
constexpr int title_baseline = 34;
constexpr int heading_line_height = 21;
constexpr int legend_swatch_width = 26;
constexpr int legend_swatch_height = 14;

std::string format_name(std::int16_t format_type) {
  const InputFormat* format = find_input_format(format_type);
  return format == nullptr ? "unknown format" : std::string(format->title);
}

std::string_view trimmed(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

// Characters of UTF-8 text, for a rough width of a label.
int characters_in(std::string_view text) {
  return static_cast<int>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0u) != 0x80u; }));
}

// Where the rows go: the taller the rows, the fewer there are, up to a
// picture of about 600 pixels (800 for decade rows).
struct Geometry {
  std::int16_t first_column = 0;
  int columns = columns_per_row;
  int cell_width = narrowest_cell;  // wider when the picture shows only some months
  int pitch = 0;                    // from the top of one row to the next
  int cell_height = 0;              // the pitch less the gap between rows
  int grid_top = 0;
  int grid_bottom = 0;
  int label_every = 1;  // row labels go to years (or decades) that are multiples of this
  bool row_totals_as_numbers = false;
  int legend_top = 0;
  int height = 0;
};

Geometry geometry_of(const PictureModel& model, int heading_lines) {
  Geometry g;
  g.first_column = model.first_column();
  g.columns = model.last_column() - model.first_column() + 1;
  g.cell_width = std::clamp(widest_grid / g.columns, narrowest_cell, widest_cell);
  const int rows = static_cast<int>(model.rows().size());
  const int room = model.by_decade() ? 800 : 600;
  g.pitch = std::clamp(room / std::max(rows, 1), model.by_decade() ? 2 : 4, 40);
  const int gap = g.pitch >= 12 ? 2 : g.pitch >= 6 ? 1 : 0;
  g.cell_height = g.pitch - gap;
  g.grid_top = title_baseline + (heading_lines - 1) * heading_line_height + 42;
  g.grid_bottom = g.grid_top + rows * g.pitch - gap;
  constexpr std::array<int, 10> label_steps = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};
  g.label_every =
      *std::find_if(label_steps.begin(), label_steps.end() - 1, [&](int step) { return step * g.pitch >= 14; });
  g.row_totals_as_numbers = g.pitch >= 12;
  g.legend_top = g.grid_bottom + 44;
  g.height = g.legend_top + 12 + legend_swatch_height + margin;
  return g;
}

int row_top(const Geometry& g, std::size_t row) { return g.grid_top + static_cast<int>(row) * g.pitch; }

int cell_left(const Geometry& g, std::int16_t column) { return grid_left + (column - g.first_column) * g.cell_width; }

int grid_width(const Geometry& g) { return g.columns * g.cell_width; }

void write_date(SvgText& svg, std::int32_t day) {
  std::int16_t year = 0;
  std::int16_t month = 0;
  std::int16_t day_of_month = 0;
  date_from_day_number(day, year, month, day_of_month);
  const auto two_digits = [&](std::int16_t n) {
    svg << static_cast<char>('0' + n / 10) << static_cast<char>('0' + n % 10);
  };
  svg << static_cast<std::int64_t>(year) << '-';
  two_digits(month);
  svg << '-';
  two_digits(day_of_month);
}

void write_text_start(SvgText& svg, int x, int y, int size, std::string_view extra = {}) {
  svg << "<text x=\"" << x << "\" y=\"" << y << "\" font-size=\"" << size << "\"" << extra << '>';
}

void write_count(SvgText& svg, std::int64_t count, std::string_view one, std::string_view more) {
  svg << count << (count == 1 ? one : more);
}

// The description without its trailing blanks, or the input's name when it
// is blank.
std::string_view title_of(const PictureHeading& heading) {
  const std::string_view description = trimmed(heading.description);
  return description.empty() ? std::string_view(heading.input_name) : description;
}

void write_heading(SvgText& svg, const PictureModel& model, const PictureHeading& heading) {
  write_text_start(svg, margin, title_baseline, 20, " font-weight=\"bold\"");
  svg.escaped(title_of(heading)) << "</text>\n";

  int y = title_baseline + heading_line_height;
  write_text_start(svg, margin, y, 13, " fill=\"#444444\"");
  svg.escaped(heading.input_name) << " \xC2\xB7 type " << static_cast<int>(heading.format_type) << ", "
                                  << format_name(heading.format_type) << "</text>\n";

  y += heading_line_height;
  write_text_start(svg, margin, y, 13, " fill=\"#444444\"");
  const DayCounts& counts = heading.counts;
  if (counts.first_day <= 0) {
    svg << "No day was delivered.";
  } else {
    write_date(svg, counts.first_day);
    svg << " to ";
    write_date(svg, counts.last_day);
    svg << " \xC2\xB7 ";
    write_count(svg, counts.days_positive, " day with precipitation", " days with precipitation");
    svg << ", ";
    write_count(svg, counts.days_zero, " dry day", " dry days");
    svg << ", ";
    write_count(svg, heading.days_missing, " day missing", " days missing");
  }
  svg << "</text>\n";

  if (model.by_decade()) {
    y += heading_line_height;
    write_text_start(svg, margin, y, 13, " fill=\"#444444\"");
    svg << static_cast<std::int64_t>(model.years()) << " years, more than " << most_year_rows
        << ": one row per decade. A cell is the mean daily total of the decade's days on that day of the year, "
           "a bar the decade's total.</text>\n";
  }
}

void write_definitions(SvgText& svg) {
  svg << "<defs><pattern id=\"missing\" width=\"6\" height=\"6\" patternUnits=\"userSpaceOnUse\">"
         "<rect width=\"6\" height=\"6\" fill=\"#d9d9d9\"/>"
         "<path d=\"M0 6L6 0M-1 1L1 -1M5 7L7 5\" stroke=\"#8a8a8a\" stroke-width=\"1.3\"/></pattern></defs>\n";
}

void write_month_ticks(SvgText& svg, const Geometry& g) {
  svg << "<g fill=\"" << faint_ink << "\" font-size=\"11\">";
  for (std::size_t month = 0; month < month_names.size(); ++month) {
    const std::int16_t column = column_of(static_cast<std::int16_t>(month + 1), 1);
    if (column < g.first_column || column >= g.first_column + g.columns) continue;
    const int x = cell_left(g, column);
    svg << "<rect x=\"" << x << "\" y=\"" << g.grid_top - 7 << "\" width=\"1\" height=\"6\"/>";
    svg << "<text x=\"" << x + 3 << "\" y=\"" << g.grid_top - 9 << "\">" << month_names[month] << "</text>";
  }
  svg << "</g>\n";
}

// The first row has a label, then each row whose year (or decade) is a
// multiple of the label step and that is far enough from the label before it.
void write_row_labels(SvgText& svg, const PictureModel& model, const Geometry& g) {
  constexpr int closest_labels = 14;
  const int size = g.pitch >= 12 ? 12 : 10;
  svg << "<g fill=\"" << ink << "\" font-size=\"" << size << "\" text-anchor=\"end\">";
  int last_label_top = 0;
  for (std::size_t row = 0; row < model.rows().size(); ++row) {
    const std::int32_t index = model.rows()[row].first_year / model.years_per_row();
    const int top = row_top(g, row);
    if (row != 0 && (index % g.label_every != 0 || top - last_label_top < closest_labels)) continue;
    last_label_top = top;
    const int baseline = top + g.cell_height / 2 + size * 7 / 20;
    svg << "<text x=\"" << grid_left - 6 << "\" y=\"" << baseline << "\">"
        << static_cast<std::int64_t>(model.rows()[row].first_year) << (model.by_decade() ? "s" : "") << "</text>";
  }
  svg << "</g>\n";
}

// Under wide cells, the days of the month: every day, or every fifth.
void write_day_ticks(SvgText& svg, const Geometry& g) {
  if (g.cell_width < 8) return;
  svg << "<g fill=\"" << faint_ink << "\" font-size=\"10\" text-anchor=\"middle\">";
  for (int i = 0; i < g.columns; ++i) {
    const auto column = static_cast<std::int16_t>(g.first_column + i);
    const int day_of_month = column_day_of_month(column);
    if (g.cell_width < 18 && day_of_month != 1 && day_of_month % 5 != 0) continue;
    svg << "<text x=\"" << cell_left(g, column) + g.cell_width / 2 << "\" y=\"" << g.grid_bottom + 14 << "\">"
        << day_of_month << "</text>";
  }
  svg << "</g>\n";
}

// A thin frame around each year row, so that the days outside the record show
// as the empty part of their year.
void write_year_frames(SvgText& svg, const PictureModel& model, const Geometry& g) {
  if (model.by_decade() || g.pitch == g.cell_height) return;
  svg << "<g fill=\"none\" stroke=\"#cfcfcf\" stroke-width=\"1\">";
  for (std::size_t row = 0; row < model.rows().size(); ++row) {
    svg << "<rect x=\"" << grid_left << ".5\" y=\"" << row_top(g, row) << ".5\" width=\"" << grid_width(g) - 1
        << "\" height=\"" << g.cell_height - 1 << "\"/>";
  }
  svg << "</g>\n";
}

// A small triangle at the top of a cell whose stated total did not match.
void write_mark(SvgText& svg, int centre_x, int top, int size) {
  svg << "M" << centre_x - size / 2 - 1 << ' ' << top << "h" << size + 2 << "l-" << size / 2 + 1 << ' ' << size << "z";
}

int mark_size(const Geometry& g) { return std::clamp(g.cell_height / 3, 3, 10); }

// One rect per day, each with its colour class and its date.
void write_year_row(SvgText& svg, const PictureModel& model, const Geometry& g, std::size_t row,
                    const std::vector<PictureCell>& cells) {
  const int top = row_top(g, row);
  const std::int32_t year = model.rows()[row].first_year;
  // Wide cells keep a line of white between them, so that each day shows.
  const int drawn_width = g.cell_width >= 8 ? g.cell_width - 1 : g.cell_width;
  for (const PictureCell& cell : cells) {
    svg << "<rect x=\"" << cell_left(g, cell.column) << "\" y=\"" << top << "\" width=\"" << drawn_width
        << "\" height=\"" << g.cell_height << "\" class=\"" << class_name(cell.cell_class) << "\" fill=\""
        << class_fills[static_cast<std::size_t>(cell.cell_class)] << "\" data-date=\"";
    svg.date_digits(year, cell.month, cell.day_of_month) << "\"/>\n";
  }
  for (const PictureCell& cell : cells) {
    if (!cell.marked) continue;
    svg << "<path class=\"marked\" fill=\"" << mark_fill << "\" stroke=\"#ffffff\" stroke-width=\"0.8\" data-date=\"";
    svg.date_digits(year, cell.month, cell.day_of_month) << "\" d=\"";
    write_mark(svg, cell_left(g, cell.column) + g.cell_width / 2, top, mark_size(g));
    svg << "\"/>\n";
  }
}

// One path per colour class and row; a run of cells of one class is one
// rectangle of it.
void write_decade_row(SvgText& svg, const PictureModel& model, const Geometry& g, std::size_t row,
                      const std::vector<PictureCell>& cells) {
  const int top = row_top(g, row);
  const std::int64_t decade = model.rows()[row].first_year;
  // The runs of the row's cells, found once: the first cell of each and its
  // length, in the order of the cells.
  std::array<std::pair<std::uint16_t, std::uint16_t>, columns_per_row> runs;
  std::size_t run_count = 0;
  for (std::size_t i = 0; i < cells.size();) {
    std::size_t end = i + 1;
    while (end < cells.size() && cells[end].cell_class == cells[i].cell_class &&
           cells[end].column == cells[end - 1].column + 1) {
      ++end;
    }
    runs[run_count++] = {static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(end - i)};
    i = end;
  }
  for (std::size_t class_index = 0; class_index < cell_class_count; ++class_index) {
    const auto cell_class = static_cast<CellClass>(class_index);
    bool opened = false;
    for (std::size_t r = 0; r < run_count; ++r) {
      const PictureCell& first = cells[runs[r].first];
      if (first.cell_class != cell_class) continue;
      if (!opened) {
        svg << "<path class=\"" << class_name(cell_class) << "\" fill=\"" << class_fills[class_index]
            << "\" data-decade=\"" << decade << "\" d=\"";
        opened = true;
      }
      const int width = runs[r].second * g.cell_width;
      svg << "M" << cell_left(g, first.column) << ' ' << top << "h" << width << "v" << g.cell_height << "h-" << width
          << "z";
    }
    if (opened) svg << "\"/>\n";
  }
  if (std::none_of(cells.begin(), cells.end(), [](const PictureCell& cell) { return cell.marked; })) return;
  svg << "<path class=\"marked\" fill=\"" << mark_fill << "\" stroke=\"#ffffff\" stroke-width=\"0.8\" data-decade=\""
      << decade << "\" d=\"";
  for (const PictureCell& cell : cells) {
    if (cell.marked) write_mark(svg, cell_left(g, cell.column) + g.cell_width / 2, top, mark_size(g));
  }
  svg << "\"/>\n";
}

void write_cells(SvgText& svg, const PictureModel& model, const Geometry& g) {
  std::vector<PictureCell> cells;
  cells.reserve(columns_per_row);
  svg << "<g shape-rendering=\"crispEdges\">\n";
  for (std::size_t row = 0; row < model.rows().size(); ++row) {
    model.cells_of_row(row, cells);
    if (model.by_decade()) {
      write_decade_row(svg, model, g, row, cells);
    } else {
      write_year_row(svg, model, g, row, cells);
    }
    svg.flush_when_full();
  }
  svg << "</g>\n";
}

int bar_length(double total, double largest) {
  if (!(total > 0) || !(largest > 0)) return 0;
  return static_cast<int>(std::lround(std::min(1.0, total / largest) * longest_bar));
}

void write_row_totals(SvgText& svg, const PictureModel& model, const Geometry& g) {
  svg << "<text x=\"" << bar_left << "\" y=\"" << g.grid_top - 9 << "\" font-size=\"11\" fill=\"" << faint_ink << "\">"
      << (model.by_decade() ? "Decade total (in)" : "Year total (in)") << "</text>\n";
  svg << "<g fill=\"" << bar_fill << "\" shape-rendering=\"crispEdges\">";
  for (std::size_t row = 0; row < model.rows().size(); ++row) {
    const int length = bar_length(model.rows()[row].total, model.largest_row_total());
    if (length == 0) continue;
    svg << "<rect x=\"" << bar_left << "\" y=\"" << row_top(g, row) << "\" width=\"" << length << "\" height=\""
        << g.cell_height << "\"/>";
  }
  svg << "</g>\n";
  if (g.row_totals_as_numbers) {
    svg << "<g fill=\"" << ink << "\" font-size=\"11\">";
    for (std::size_t row = 0; row < model.rows().size(); ++row) {
      const PictureRow& r = model.rows()[row];
      const int x = bar_left + bar_length(r.total, model.largest_row_total()) + 4;
      svg << "<text x=\"" << x << "\" y=\"" << row_top(g, row) + g.cell_height / 2 + 4 << "\">";
      svg.inches(r.total) << "</text>";
    }
    svg << "</g>\n";
  }
  // The scale of the bars under their column.
  const int axis_y = g.grid_bottom + 6;
  svg << "<g fill=\"" << faint_ink << "\" font-size=\"10\"><rect x=\"" << bar_left << "\" y=\"" << axis_y
      << "\" width=\"" << longest_bar << "\" height=\"1\"/><text x=\"" << bar_left << "\" y=\"" << axis_y + 13
      << "\">0</text><text x=\"" << bar_left + longest_bar << "\" y=\"" << axis_y + 13 << "\" text-anchor=\"end\">";
  svg.inches(model.largest_row_total()) << "</text></g>\n";
}

// One entry of the legend: a swatch and its label; returns the x of the next.
int write_legend_entry(SvgText& svg, int x, int y, CellClass cell_class, std::string_view label) {
  svg << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << legend_swatch_width << "\" height=\""
      << legend_swatch_height << "\" class=\"legend-" << class_name(cell_class) << "\" fill=\""
      << class_fills[static_cast<std::size_t>(cell_class)] << "\" stroke=\"#bdbdbd\"/>";
  svg << "<text x=\"" << x + legend_swatch_width + 5 << "\" y=\"" << y + 11 << "\">" << label << "</text>\n";
  return x + legend_swatch_width + 5 + characters_in(label) * 6 + 18;
}

std::string step_label(const LegendStep& step) {
  if (step.cell_class == CellClass::dry) return "0 (dry)";
  if (step.to_inches == 0) return inches_text(step.from_inches * 100) + " or more";
  return inches_text(step.from_inches * 100) + "\xE2\x80\x93" + inches_text(step.to_inches * 100);
}

void write_legend(SvgText& svg, const PictureModel& model, const Geometry& g) {
  const int y = g.legend_top;
  svg << "<g font-size=\"11\" fill=\"" << ink << "\">\n";
  svg << "<text x=\"" << margin << "\" y=\"" << y - 7 << "\" fill=\"" << faint_ink << "\">"
      << (model.by_decade() ? "Mean daily total (in)" : "Daily total (in)") << "</text>\n";
  int x = margin;
  for (const LegendStep& step : colour_steps()) {
    x = write_legend_entry(svg, x, y, step.cell_class, step_label(step));
  }
  x = write_legend_entry(svg, x, y, CellClass::missing, "missing");
  if (model.has_negative_days()) {
    x = write_legend_entry(svg, x, y, CellClass::negative, "below 0");
  }
  if (model.has_marks()) {
    svg << "<path fill=\"" << mark_fill << "\" d=\"M" << x + 6 << ' ' << y + 3 << "h12l-6 9z\"/>";
    svg << "<text x=\"" << x + 24 << "\" y=\"" << y + 11 << "\">stated total not the sum of the hours</text>\n";
  }
  svg << "</g>\n";
}

void write_nothing_to_draw(SvgText& svg, int top) {
  svg << "<text x=\"" << margin << "\" y=\"" << top << "\" font-size=\"13\" fill=\"" << ink
      << "\">The record holds no day to draw.</text>\n";
}

// The root element, the title that viewers show for the file, the
// definitions, a white ground and the heading.
void write_svg_start(SvgText& svg, const PictureModel& model, const PictureHeading& heading, int height) {
  svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\""
      << picture_width << "\" height=\"" << height << "\" viewBox=\"0 0 " << picture_width << ' ' << height
      << "\" font-family=\"sans-serif\">\n<title>";
  svg.escaped(title_of(heading)) << "</title>\n";
  write_definitions(svg);
  svg << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  write_heading(svg, model, heading);
}

}  // namespace

void write_picture_svg(std::ostream& out, const PictureModel& model, const PictureHeading& heading) {
  SvgText svg(out);
  const int heading_lines = model.by_decade() ? 4 : 3;
  if (model.empty()) {
    const int top = title_baseline + heading_lines * heading_line_height + 10;
    write_svg_start(svg, model, heading, top + margin);
    write_nothing_to_draw(svg, top);
    svg << "</svg>\n";
    return;
  }
  const Geometry g = geometry_of(model, heading_lines);
  write_svg_start(svg, model, heading, g.height);
  write_month_ticks(svg, g);
  write_row_labels(svg, model, g);
  write_day_ticks(svg, g);
  write_year_frames(svg, model, g);
  write_cells(svg, model, g);
  write_row_totals(svg, model, g);
  write_legend(svg, model, g);
  svg << "</svg>\n";
}

}  // namespace precipconv
