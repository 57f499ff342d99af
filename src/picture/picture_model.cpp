/*
 * Turns a station's days into the rows, classed cells and totals of a picture, once, while the
 * model is constructed. The constructor settles the year range and the years per row, lays out the
 * rows, then sums the days column by column into one flat list of cells, which is cut up again by
 * row on request. Dates and columns are converted through one leap-year table, so a date keeps its
 * column whatever the year. The legend is worked out from the same class starts that sort the
 * totals.
 */
#include "picture/picture_model.h"

#include <algorithm>

#include "output/calendar.h"

namespace precipconv {

namespace {

constexpr std::array<std::int16_t, 12> leap_days_before_month = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};
// Counted from 0: 31 days of January and 28 of February come before it.
constexpr std::int32_t column_of_february_29 = 59;

struct ColumnDate {
  std::int8_t month;
  std::int8_t day_of_month;
};

constexpr std::array<ColumnDate, columns_per_row> make_column_dates() {
  std::array<ColumnDate, columns_per_row> dates{};
  std::size_t month = 0;
  for (std::size_t column = 0; column < dates.size(); ++column) {
    // Column 59 is still February, 59 - 31 + 1 = 29; column 60 reaches the next start and becomes
    // 1 March.
    while (month + 1 < leap_days_before_month.size() &&
           column >= static_cast<std::size_t>(leap_days_before_month[month + 1])) {
      ++month;
    }
    dates[column] = {static_cast<std::int8_t>(month + 1),
                     static_cast<std::int8_t>(column - static_cast<std::size_t>(leap_days_before_month[month]) + 1)};
  }
  return dates;
}

constexpr std::array<ColumnDate, columns_per_row> column_dates = make_column_dates();

std::int16_t year_of(std::int32_t day) {
  std::int16_t year = 0;
  std::int16_t month = 0;
  std::int16_t day_of_month = 0;
  date_from_day_number(day, year, month, day_of_month);
  return year;
}

// Calls visit(stored day, column) for each day of `year` that lies from the
// first to the last day of `days`, in order.
template <typename Visit>
void for_each_day_of_year(const StationDays& days, std::int16_t year, Visit visit) {
  const std::int32_t january_1 = day_number(year, 1, 1);
  const bool leap = days_in_month(year, 2) == 29;
  const std::int32_t length = leap ? 366 : 365;
  // Both ends are clipped to the record. For a year wholly before the first day, as a decade row
  // can hold, the start lies past the end, and the visit must then yield nothing.
  std::int32_t offset = std::max(0, days.first_day() - january_1);
  const std::int32_t to = std::min(length - 1, days.last_day() - january_1);
  days.visit_days(january_1 + offset, january_1 + to, [&](const StoredDay& stored) {
    // In a common year 1 March has offset 59 and moves to column 60. The offset counts visits
    // instead of reading a date, so undelivered days have to be visited too, or later days would
    // slip to earlier columns.
    const std::int32_t column = leap || offset < column_of_february_29 ? offset : offset + 1;
    visit(stored, static_cast<std::size_t>(column));
    ++offset;
  });
}

// One column of a row while its cells are summed up.
struct ColumnSum {
  double total = 0;
  // Tells a day without delivery (a missing cell) from a column outside the record (no cell).
  std::int32_t delivered = 0;
  bool in_record = false;
  bool marked = false;
};

}  // namespace

std::string_view class_name(CellClass cell_class) {
  constexpr std::array<std::string_view, cell_class_count> names = {"dry",  "wet1", "wet2",     "wet3",   "wet4",
                                                                    "wet5", "wet6", "negative", "missing"};
  return names[static_cast<std::size_t>(cell_class)];
}

CellClass class_of_total(double hundredths) {
  if (hundredths == 0) return CellClass::dry;
  if (hundredths < 0) return CellClass::negative;
  // Starting at 1 puts a mean such as 0.4 in wet1. For 30 the starts 10 and 25 are passed, giving
  // 3 and so wet3.
  std::size_t steps_passed = 1;
  while (steps_passed < wet_class_starts.size() && hundredths >= wet_class_starts[steps_passed]) ++steps_passed;
  return static_cast<CellClass>(static_cast<std::size_t>(CellClass::wet1) + steps_passed - 1);
}

std::array<LegendStep, 7> colour_steps() {
  std::array<LegendStep, 7> steps{};
  steps[0] = {CellClass::dry, 0, 0};
  for (std::size_t i = 0; i < wet_class_starts.size(); ++i) {
    // One hundredth below the next start: wet2 runs from 0.10 to 0.24 inches.
    const double to = i + 1 < wet_class_starts.size() ? (wet_class_starts[i + 1] - 1) / 100 : 0;
    steps[i + 1] = {static_cast<CellClass>(static_cast<std::size_t>(CellClass::wet1) + i), wet_class_starts[i] / 100,
                    to};
  }
  return steps;
}

// The month must be 1 to 12, as it indexes the table unchecked.
std::int16_t column_of(std::int16_t month, std::int16_t day_of_month) {
  return static_cast<std::int16_t>(leap_days_before_month[static_cast<std::size_t>(month - 1)] + day_of_month - 1);
}

int column_day_of_month(std::int16_t column) { return column_dates[static_cast<std::size_t>(column)].day_of_month; }

PictureModel::PictureModel(const StationDays& days) : days_(days) {
  if (days.empty()) return;
  const std::int16_t first_year = year_of(days.first_day());
  const std::int16_t last_year = year_of(days.last_day());
  years_ = last_year - first_year + 1;
  // Set before years_per_row is called, which depends on it.
  by_decade_ = years_ > most_year_rows;
  const std::int16_t step = years_per_row();
  // Decade rows start at a multiple of ten: a record from 1893 to 2050 has 158 years, and its
  // first row is 1890.
  const std::int16_t first_row_year = static_cast<std::int16_t>(first_year - first_year % step);
  for (std::int32_t year = first_row_year; year <= last_year; year += step) {
    rows_.push_back({static_cast<std::int16_t>(year), 0});
  }
  add_rows();
  if (rows_.size() == 1 && !by_decade_) keep_to_the_months_of_one_year();
}

void PictureModel::keep_to_the_months_of_one_year() {
  std::int16_t year = 0;
  std::int16_t first_month = 0;
  std::int16_t last_month = 0;
  std::int16_t day_of_month = 0;
  date_from_day_number(days_.first_day(), year, first_month, day_of_month);
  date_from_day_number(days_.last_day(), year, last_month, day_of_month);
  first_column_ = column_of(first_month, 1);
  // December has no following month in the table. Otherwise the last column is the one before the
  // next month's first: for May, 152 - 1 = 151.
  last_column_ = last_month == 12
                     ? static_cast<std::int16_t>(columns_per_row - 1)
                     : static_cast<std::int16_t>(column_of(static_cast<std::int16_t>(last_month + 1), 1) - 1);
}

// One pass over the days, row by row: each row's total, added up day after
// day, and its cells.
void PictureModel::add_rows() {
  const std::int16_t years_per = years_per_row();
  cell_starts_.reserve(rows_.size() + 1);
  cells_.reserve(rows_.size() * columns_per_row);
  for (PictureRow& row : rows_) {
    cell_starts_.push_back(cells_.size());
    std::array<ColumnSum, columns_per_row> sums{};
    // Kept in locals through the days, not in the members.
    double row_total = 0;
    bool marks = false;
    bool negative_days = false;
    for (std::int16_t year = row.first_year; year < row.first_year + years_per; ++year) {
      for_each_day_of_year(days_, year, [&](const StoredDay& stored, std::size_t column) {
        ColumnSum& sum = sums[column];
        sum.in_record = true;
        // An undelivered day leaves its column in the record but adds neither a total nor a mark.
        if (!stored.delivered) return;
        row_total += stored.total;
        marks = marks || stored.marked;
        negative_days = negative_days || stored.total < 0;
        sum.total += stored.total;
        ++sum.delivered;
        sum.marked = sum.marked || stored.marked;
      });
    }
    row.total = row_total;
    has_marks_ = has_marks_ || marks;
    has_negative_days_ = has_negative_days_ || negative_days;
    for (std::size_t column = 0; column < sums.size(); ++column) {
      const ColumnSum& sum = sums[column];
      if (!sum.in_record) continue;
      // In a year row the mean is the day's own total. In a decade row, delivered totals of 0, 0
      // and 60 give 20, so wet2; undelivered years do not lower the mean.
      const CellClass cell_class = sum.delivered == 0 ? CellClass::missing : class_of_total(sum.total / sum.delivered);
      cells_.push_back({static_cast<std::int16_t>(column), column_dates[column].month,
                        column_dates[column].day_of_month, cell_class, sum.marked});
    }
    largest_row_total_ = std::max(largest_row_total_, row.total);
  }
  // The closing entry gives the last row an end, so that row r always spans entries r to r + 1.
  cell_starts_.push_back(cells_.size());
}

// The row must be below the number of rows; an empty model has no starts to look up.
void PictureModel::cells_of_row(std::size_t row, std::vector<PictureCell>& cells) const {
  cells.assign(cells_.begin() + static_cast<std::ptrdiff_t>(cell_starts_[row]),
               cells_.begin() + static_cast<std::ptrdiff_t>(cell_starts_[row + 1]));
}

}  // namespace precipconv
