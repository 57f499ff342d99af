/*
 * Writes a precipitation record as one SVG picture: a heading, a grid of coloured cells, a bar for
 * each row's total, ticks and a legend. write_picture_svg works out geometry and totals first,
 * since the root element needs the height, then passes one SvgText from writer to writer. SVG
 * paints elements in the order they are written, so the row frames come before the cells and the
 * marks after them. Month and year rows get one rect per cell, decade rows one path per colour
 * class. An empty model gets the heading and a single sentence instead of a grid.
 */
#include "picture/picture_svg.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "output/calendar.h"
#include "picture/picture_layout.h"
#include "picture/row_totals_svg.h"
#include "picture/svg_text.h"
#include "precipconv/formats.h"

namespace precipconv {

namespace {

// An unknown type number still gets a readable text, so the heading can be written for any input.
std::string format_name(std::int16_t format_type) {
  const InputFormat* format = find_input_format(format_type);
  return format == nullptr ? "unknown format" : std::string(format->title);
}

// Cuts spaces at the end only: "AB  " gives "AB". In a text of nothing but spaces find_last_not_of
// finds no place, and the result is an empty view. The view shares the caller's characters.
std::string_view trimmed(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

// Month and day get a leading zero by writing tens and ones apart, so 1994, 6, 7 becomes
// 1994-06-07. two_digits holds only for 0 to 99; the year is written as it is, without padding.
void write_date(SvgText& svg, std::int32_t year, std::int32_t month, std::int32_t day_of_month) {
  const auto two_digits = [&](std::int32_t n) {
    svg << static_cast<char>('0' + n / 10) << static_cast<char>('0' + n % 10);
  };
  svg << static_cast<std::int64_t>(year) << '-';
  two_digits(month);
  svg << '-';
  two_digits(day_of_month);
}

// Turns a day number into its date and leaves the writing to the overload above. write_heading
// calls this only when first_day is above 0.
void write_date(SvgText& svg, std::int32_t day) {
  std::int16_t year = 0;
  std::int16_t month = 0;
  std::int16_t day_of_month = 0;
  date_from_day_number(day, year, month, day_of_month);
  write_date(svg, year, month, day_of_month);
}

// Leaves the element open: the caller writes the content and the closing tag. The extra attributes
// go in unescaped and need their own leading blank.
void write_text_start(SvgText& svg, int x, int y, int size, std::string_view extra = {}) {
  svg << "<text x=\"" << x << "\" y=\"" << y << "\" font-size=\"" << size << "\"" << extra << '>';
}

// The description without its trailing blanks, or the input's name when it
// is blank.
std::string_view title_of(const PictureHeading& heading) {
  const std::string_view description = trimmed(heading.description);
  return description.empty() ? std::string_view(heading.input_name) : description;
}

// Writes three lines, or four when rows are decades. heading_lines in write_picture_svg counts the
// same lines to place what follows, so a line added here has to be counted there too.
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
  // A first day of 0 or less stands for a record without days, which has no dates to convert and
  // no counts worth telling.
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
           "a bar the mean annual total of its years with data.</text>\n";
  }
}

// The hatch of missing days and the stripes of bars whose rows miss days.
void write_definitions(SvgText& svg) {
  // The two short strokes at the corners of the hatch continue the diagonals of the neighbouring
  // tiles, which would otherwise show notches where tiles meet. The stripes are 2 wide on a tile
  // of 4, so half of a striped bar stays white.
  svg << "<defs><pattern id=\"missing\" width=\"6\" height=\"6\" patternUnits=\"userSpaceOnUse\">"
         "<rect width=\"6\" height=\"6\" fill=\"#d9d9d9\"/>"
         "<path d=\"M0 6L6 0M-1 1L1 -1M5 7L7 5\" stroke=\"#8a8a8a\" stroke-width=\"1.3\"/></pattern>"
         "<pattern id=\"partial\" width=\"4\" height=\"4\" patternUnits=\"userSpaceOnUse\">"
         "<rect width=\"4\" height=\"4\" fill=\"#ffffff\"/><rect width=\"2\" height=\"4\" fill=\""
      << bar_fill << "\"/></pattern></defs>\n";
}

void write_month_ticks(SvgText& svg, const PictureModel& model, const Geometry& g) {
  if (model.by_month()) return;
  svg << "<g fill=\"" << faint_ink << "\" font-size=\"11\">";
  for (std::size_t month = 0; month < month_names.size(); ++month) {
    // The loop counts months from 0 and column_of from 1. The tick stands at the left edge of the
    // month's first day and ends one unit above the grid.
    const int x = cell_left(g, column_of(static_cast<std::int16_t>(month + 1), 1));
    svg << "<rect x=\"" << x << "\" y=\"" << g.grid_top - 7 << "\" width=\"1\" height=\"6\"/>";
    svg << "<text x=\"" << x + 3 << "\" y=\"" << g.grid_top - 9 << "\">" << month_names[month] << "</text>";
  }
  svg << "</g>\n";
}

// A row's key for tools that read the picture: "1994", "1990s", "1994-06".
void write_row_key(SvgText& svg, const PictureModel& model, const PictureRow& row) {
  svg << static_cast<std::int64_t>(row.first_year) << (model.by_decade() ? "s" : "");
  if (model.by_month()) svg << '-' << static_cast<char>('0' + row.month / 10) << static_cast<char>('0' + row.month % 10);
}

// The first row has a label, then each row whose year (or decade) is a
// multiple of the label step and that is far enough from the label before it.
// Month rows are tall enough for a label each.
void write_row_labels(SvgText& svg, const PictureModel& model, const Geometry& g) {
  constexpr int closest_labels = 14;
  // Rows less than 12 apart get the smaller type.
  const int size = g.pitch >= 12 ? 12 : 10;
  svg << "<g fill=\"" << ink << "\" font-size=\"" << size << "\" text-anchor=\"end\">";
  int last_label_top = 0;
  for (std::size_t row = 0; row < model.rows().size(); ++row) {
    // Counts in rows' units, so that the label step works for years and decades alike: with 10
    // years per row, 1990 gives 199 and 2000 gives 200, and a step of 5 labels only the latter.
    const std::int32_t index = model.rows()[row].first_year / model.years_per_row();
    const int top = row_top(g, row);
    // The distance test matters after the first row, whose label ignores the step. With rows 3
    // apart, a step of 5 and a first year of 1951, 1955 lies only 12 below and is skipped; 1960
    // lies 27 below and gets its label.
    if (row != 0 && !model.by_month() && (index % g.label_every != 0 || top - last_label_top < closest_labels))
      continue;
    last_label_top = top;
    // Text is placed by its baseline, so about a third of the type size is added to the middle of
    // the cell: 4 for size 12, 3 for size 10. A cell 13 high has its baseline 10 below its top.
    const int baseline = top + g.cell_height / 2 + size * 7 / 20;
    svg << "<text x=\"" << grid_left - 6 << "\" y=\"" << baseline << "\">";
    write_row_name(svg, model, model.rows()[row]);
    svg << "</text>";
  }
  svg << "</g>\n";
}

// Under the columns of month rows, the days of the month.
void write_day_ticks(SvgText& svg, const PictureModel& model, const Geometry& g) {
  if (!model.by_month()) return;
  svg << "<g fill=\"" << faint_ink << "\" font-size=\"10\" text-anchor=\"middle\">";
  for (std::int16_t column = 0; column < g.columns; ++column) {
    // Columns count from 0 and days from 1, hence the added 1; the text is centred under its
    // column.
    svg << "<text x=\"" << cell_left(g, column) + g.cell_width / 2 << "\" y=\"" << g.grid_bottom + 14 << "\">"
        << column + 1 << "</text>";
  }
  svg << "</g>\n";
}

// A thin frame around each year or month row, so that the days outside the
// record show as the empty part of their year or month.
void write_row_frames(SvgText& svg, const PictureModel& model, const Geometry& g) {
  // Without a gap between rows the frames of neighbours would run into each other, so none are
  // drawn.
  if (model.by_decade() || g.pitch == g.cell_height) return;
  svg << "<g fill=\"none\" stroke=\"#cfcfcf\" stroke-width=\"1\">";
  for (std::size_t row = 0; row < model.rows().size(); ++row) {
    const PictureRow& r = model.rows()[row];
    // A month's frame ends with its last day, so a month of 30 days gets 30 columns and not the
    // full width of the grid.
    const int columns = model.by_month() ? r.days_in_row : g.columns;
    // The ".5" is appended as text to a whole number, which centres the 1 wide line on a pixel
    // instead of spreading it over two. The size is 1 less to match: 30 columns of 20 give 599,
    // and the line's outer edge falls on the cells' edge.
    svg << "<rect x=\"" << grid_left << ".5\" y=\"" << row_top(g, row) << ".5\" width=\"" << columns * g.cell_width - 1
        << "\" height=\"" << g.cell_height - 1 << "\"/>";
  }
  svg << "</g>\n";
}

// A small triangle at the top of a cell whose stated total did not match.
void write_mark(SvgText& svg, int centre_x, int top, int size) {
  // Relative steps after the first move let several marks share one path. For size 4 the top edge
  // runs from 3 left to 3 right of the centre and the tip lies 4 below it; with an odd size the
  // tip falls 1 to the right.
  svg << "M" << centre_x - size / 2 - 1 << ' ' << top << "h" << size + 2 << "l-" << size / 2 + 1 << ' ' << size << "z";
}

// A third of the cell's height, but at least 3 so that it can be seen in low rows and at most 10
// in high ones: 6 gives 3, 18 gives 6, 60 gives 10.
int mark_size(const Geometry& g) { return std::clamp(g.cell_height / 3, 3, 10); }

// What a cell's title says in a month row: the date, the total, the mark.
void write_cell_title(SvgText& svg, const PictureRow& row, const PictureCell& cell, const Totals& totals) {
  svg << "<title>";
  // The cell has only month and day; the year comes from the row, which lies within one year here.
  write_date(svg, row.first_year, cell.month, cell.day_of_month);
  svg << ": ";
  if (cell.cell_class == CellClass::missing) {
    svg << "missing";
  } else {
    svg.total(cell.total, totals.units) << ' ' << units_words(totals.units);
  }
  if (cell.marked) svg << ", stated total not the sum of the hours";
  svg << "</title>";
}

// One rect per day, each with its colour class and its date; in month rows,
// which are few, each with a title too.
void write_day_row(SvgText& svg, const PictureModel& model, const Geometry& g, std::size_t row,
                   const std::vector<PictureCell>& cells, const Totals& totals) {
  const int top = row_top(g, row);
  const PictureRow& r = model.rows()[row];
  // Wide cells keep a line of white between them, so that each day shows.
  const int gap = g.cell_width >= 8 ? 1 : 0;
  // A cell may span several columns, and the gap is taken off once from its whole width: one
  // column of 20 gives 19. class_fills is indexed by the enum's value, so its order must follow
  // CellClass.
  for (const PictureCell& cell : cells) {
    svg << "<rect x=\"" << cell_left(g, cell.column) << "\" y=\"" << top << "\" width=\""
        << cell.columns * g.cell_width - gap << "\" height=\"" << g.cell_height << "\" class=\""
        << class_name(cell.cell_class) << "\" fill=\"" << class_fills[static_cast<std::size_t>(cell.cell_class)]
        << "\" data-date=\"";
    svg.date_digits(r.first_year, cell.month, cell.day_of_month);
    if (model.by_month()) {
      svg << "\">";
      write_cell_title(svg, r, cell, totals);
      svg << "</rect>\n";
    } else {
      svg << "\"/>\n";
    }
  }
  // A second pass, because a mark can be wider than a narrow cell and the rect of the next day
  // would cover part of it.
  for (const PictureCell& cell : cells) {
    if (!cell.marked) continue;
    svg << "<path class=\"marked\" fill=\"" << mark_fill << "\" stroke=\"#ffffff\" stroke-width=\"0.8\" data-date=\"";
    svg.date_digits(r.first_year, cell.month, cell.day_of_month) << "\" d=\"";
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
  // length in columns, in the order of the cells.
  std::array<std::pair<std::uint16_t, std::uint16_t>, columns_per_year_row> runs;
  std::size_t run_count = 0;
  // A run goes on while the class stays the same and each cell starts where the one before ends,
  // so a gap in the columns ends it too. Three adjoining one-column cells of one class and then
  // one of another give {0, 3} and {3, 1}. A run takes at least one cell, so the array suffices
  // for a row of up to columns_per_year_row cells.
  for (std::size_t i = 0; i < cells.size();) {
    std::size_t end = i + 1;
    int columns = cells[i].columns;
    while (end < cells.size() && cells[end].cell_class == cells[i].cell_class &&
           cells[end].column == cells[end - 1].column + cells[end - 1].columns) {
      columns += cells[end].columns;
      ++end;
    }
    runs[run_count++] = {static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(columns)};
    i = end;
  }
  // Goes through the runs once per class, so that all rectangles of a class land in one path. The
  // path is opened at its first run, and a class that the row lacks writes nothing.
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
      // The run's length is in columns and becomes a width here; the path then goes right, down,
      // back left and closes.
      const int width = runs[r].second * g.cell_width;
      svg << "M" << cell_left(g, first.column) << ' ' << top << "h" << width << "v" << g.cell_height << "h-" << width
          << "z";
    }
    if (opened) svg << "\"/>\n";
  }
  // Leaves before the path is opened, so that a row without marks gets no empty path.
  if (std::none_of(cells.begin(), cells.end(), [](const PictureCell& cell) { return cell.marked; })) return;
  svg << "<path class=\"marked\" fill=\"" << mark_fill << "\" stroke=\"#ffffff\" stroke-width=\"0.8\" data-decade=\""
      << decade << "\" d=\"";
  for (const PictureCell& cell : cells) {
    if (cell.marked) write_mark(svg, cell_left(g, cell.column) + g.cell_width / 2, top, mark_size(g));
  }
  svg << "\"/>\n";
}

// Each row a group with its title, its cells and its bar, so that hovering
// anywhere over the row tells its total.
void write_rows(SvgText& svg, const PictureModel& model, const Geometry& g, const Totals& totals) {
  std::vector<PictureCell> cells;
  // One buffer serves all rows, so its memory need not be allocated anew for each.
  cells.reserve(columns_per_year_row);
  svg << "<g shape-rendering=\"crispEdges\">\n";
  for (std::size_t row = 0; row < model.rows().size(); ++row) {
    model.cells_of_row(row, cells);
    svg << "<g data-row=\"";
    write_row_key(svg, model, model.rows()[row]);
    svg << "\">";
    // Comes before the cells because viewers expect a title as the first child of the element it
    // describes.
    write_row_title(svg, model, model.rows()[row], totals);
    svg << '\n';
    if (model.by_decade()) {
      write_decade_row(svg, model, g, row, cells);
    } else {
      write_day_row(svg, model, g, row, cells, totals);
    }
    write_row_bar(svg, model, g, row, totals);
    svg << "</g>\n";
    svg.flush_when_full();
  }
  svg << "</g>\n";
}

std::string step_label(const LegendStep& step, Units units) {
  // Tested before the bounds, so the dry step gets its fixed words whatever its bounds are.
  if (step.cell_class == CellClass::dry) return "0 (dry)";
  // An upper bound of 0 marks the open step at the top of the scale, which has no end to print.
  if (step.to_hundredths == 0) return total_text(step.from_hundredths, units) + " or more";
  return total_text(step.from_hundredths, units) + "\xE2\x80\x93" + total_text(step.to_hundredths, units);
}

// Each entry returns the x at which the next one starts, so optional entries leave no hole when
// they are absent. Entries for negative days and marks appear only when the model has such days.
void write_legend(SvgText& svg, const PictureModel& model, const Geometry& g, const Totals& totals) {
  const int y = g.legend_top;
  svg << "<g font-size=\"11\" fill=\"" << ink << "\">\n";
  svg << "<text x=\"" << margin << "\" y=\"" << y - 7 << "\" fill=\"" << faint_ink << "\">"
      << (model.by_decade() ? "Mean daily total (" : "Daily total (") << units_label(totals.units) << ")</text>\n";
  int x = margin;
  for (const LegendStep& step : colour_steps()) {
    x = write_legend_entry(svg, x, y, step.cell_class, step_label(step, totals.units));
  }
  x = write_legend_entry(svg, x, y, CellClass::missing, "missing");
  if (model.has_negative_days()) {
    x = write_legend_entry(svg, x, y, CellClass::negative, "below 0");
  }
  if (model.has_marks()) {
    // Drawn by hand rather than through write_legend_entry, as its sample is a triangle: 12 wide,
    // 9 high, tip down like the marks in the grid.
    svg << "<path fill=\"" << mark_fill << "\" d=\"M" << x + 6 << ' ' << y + 3 << "h12l-6 9z\"/>";
    svg << "<text x=\"" << x + 24 << "\" y=\"" << y + 11 << "\">stated total not the sum of the hours</text>\n";
  }
  write_bar_legend(svg, model, g, y + legend_line_height);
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
  // Has to precede all other drawn elements, since it would cover whatever was written before it.
  svg << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  write_heading(svg, model, heading);
}

}  // namespace

// The order of the calls is the painting order. write_svg_start must be first, as the XML
// declaration has to open the document, and the closing tag last.
void write_picture_svg(std::ostream& out, const PictureModel& model, const PictureHeading& heading) {
  SvgText svg(out);
  const int heading_lines = model.by_decade() ? 4 : 3;
  // Returns before geometry and totals are asked for, which an empty model has no rows to supply.
  // The height is then just the heading, the sentence and a margin.
  if (model.empty()) {
    const int top = title_baseline + heading_lines * heading_line_height + 10;
    write_svg_start(svg, model, heading, top + margin);
    write_nothing_to_draw(svg, top);
    svg << "</svg>\n";
    return;
  }
  const Geometry g = geometry_of(model, heading_lines);
  const Totals totals = totals_of(model, heading);
  write_svg_start(svg, model, heading, g.height);
  write_month_ticks(svg, model, g);
  write_row_labels(svg, model, g);
  write_day_ticks(svg, model, g);
  // Before the cells, so that they paint over the frames and the outline stays visible where a row
  // has no cells.
  write_row_frames(svg, model, g);
  write_rows(svg, model, g, totals);
  write_totals_axis(svg, model, g, totals);
  write_legend(svg, model, g, totals);
  svg << "</svg>\n";
}

}  // namespace precipconv
