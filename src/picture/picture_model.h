#pragma once
// What the picture of a station record shows, apart from how it is drawn: one
// row per month for a short record, per year, or per decade beyond 150 years;
// one cell per day; the colour class of each cell, the marked cells, each
// row's total with the share of its days present, and the legend's steps.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "picture/station_days.h"

namespace precipconv {

enum class CellClass : std::uint8_t {
  dry,   // total exactly 0
  wet1,  // up to the next step: see `colour_steps`
  wet2,
  wet3,
  wet4,
  wet5,
  wet6,
  negative,  // a total below 0: bad data, counted as a wet day by the summary
  missing,   // not delivered, between the first and the last day
};
inline constexpr std::size_t cell_class_count = 9;

std::string_view class_name(CellClass cell_class);

// The lower ends of the wet classes wet1 to wet6, in hundredths of an inch.
inline constexpr std::array<double, 6> wet_class_starts = {1, 10, 25, 50, 100, 200};

// The class of a day's total (or, in decade rows, of the mean of the
// delivered days' totals) in hundredths of an inch. A positive total below
// the first step is wet1 all the same.
CellClass class_of_total(double hundredths);

// A step of the legend: its class and the range of daily totals, in
// hundredths of an inch, that it stands for (`to` is 0 for the open last step
// and for dry).
struct LegendStep {
  CellClass cell_class;
  double from_hundredths;
  double to_hundredths;
};
std::array<LegendStep, 7> colour_steps();

enum class RowSpan : std::uint8_t { month, year, decade };

// Records of at most this many months (from the first day's month to the last
// day's) are drawn one row per month; records of more years than
// `most_year_rows` one row per decade.
inline constexpr std::int32_t most_month_rows = 24;
inline constexpr std::int32_t most_year_rows = 150;

// The 366 columns of a year or decade row follow a leap year, so that the
// months line up from row to row; in a common year the cell of 28 February
// also covers the column of 29 February. A month row has a column per day of
// the month.
inline constexpr std::int16_t columns_per_year_row = 366;
inline constexpr std::int16_t columns_per_month_row = 31;
std::int16_t column_of(std::int16_t month, std::int16_t day_of_month);

struct PictureRow {
  std::int16_t first_year;  // the year, or the first year of the decade
  std::int8_t month = 0;    // 1 to 12 in a month row, else 0
  // A month's or a year's row: the sum of its delivered days' totals; a
  // decade's: the mean of the year totals of its years with data. Hundredths
  // of an inch.
  double total = 0;
  std::int32_t days_present = 0;   // delivered days
  std::int32_t days_in_row = 0;    // the calendar's days of the month, year or decade
  std::int16_t years_present = 0;  // years with data

  bool has_data() const { return days_present > 0; }
  bool complete() const { return days_present == days_in_row; }
};

struct PictureCell {
  std::int16_t column;  // 0 to 365, or 0 to 30 in a month row
  std::int8_t columns;  // columns covered: 2 for 28 February of a common year
  std::int8_t month;    // the cell's date (in decade rows the same for every year)
  std::int8_t day_of_month;
  CellClass cell_class;
  bool marked;  // a day whose stated total did not match its hours
  float total;  // the day's total (a decade cell's mean), hundredths of an inch
};

class PictureModel {
 public:
  // Reads `days` while it lives: they must outlive the model.
  explicit PictureModel(const StationDays& days);

  bool empty() const { return rows_.empty(); }
  RowSpan row_span() const { return row_span_; }
  bool by_decade() const { return row_span_ == RowSpan::decade; }
  bool by_month() const { return row_span_ == RowSpan::month; }
  std::int16_t years_per_row() const { return by_decade() ? 10 : 1; }
  std::int16_t columns() const { return by_month() ? columns_per_month_row : columns_per_year_row; }
  // Years from the first to the last delivered day's year.
  std::int32_t years() const { return years_; }
  std::span<const PictureRow> rows() const { return rows_; }
  // The largest total of a row with data, 0 when none is above 0.
  double largest_row_total() const { return largest_row_total_; }
  bool has_marks() const { return has_marks_; }
  bool has_negative_days() const { return has_negative_days_; }
  bool has_incomplete_rows() const { return has_incomplete_rows_; }

  // The cells of row `row` in column order, into `cells` (cleared first): a
  // cell for every day from the first to the last day of the record.
  // In a decade row a cell stands for that day of the year in each year of
  // the decade: missing when none of them was delivered, otherwise the class
  // of their mean total, marked when one of them is.
  void cells_of_row(std::size_t row, std::vector<PictureCell>& cells) const;

 private:
  void add_month_rows();
  void add_year_rows();
  void add_row_total(const PictureRow& row);

  const StationDays& days_;
  RowSpan row_span_ = RowSpan::year;
  std::int32_t years_ = 0;
  std::vector<PictureRow> rows_;
  // The cells of every row, row after row; row r's from cell_starts_[r] on.
  std::vector<PictureCell> cells_;
  std::vector<std::size_t> cell_starts_;
  double largest_row_total_ = 0;
  bool has_marks_ = false;
  bool has_negative_days_ = false;
  bool has_incomplete_rows_ = false;
};

}  // namespace precipconv
