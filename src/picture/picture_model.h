#pragma once
// What the picture of a station record shows, apart from how it is drawn: one
// row per year (one per decade beyond 150 years), one cell per day of the
// year, the colour class of each cell, the marked cells, each row's total and
// the legend's steps.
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

// A step of the legend: its class and the range of daily totals, in inches,
// that it stands for (`to` is 0 for the open last step and for dry).
struct LegendStep {
  CellClass cell_class;
  double from_inches;
  double to_inches;
};
std::array<LegendStep, 7> colour_steps();

// Records of more years than this are drawn one row per decade.
inline constexpr std::int32_t most_year_rows = 150;

// The 366 columns of a row follow a leap year, so that the months line up
// from row to row; common years leave the column of 29 February empty.
inline constexpr std::int32_t columns_per_row = 366;
std::int16_t column_of(std::int16_t month, std::int16_t day_of_month);
int column_day_of_month(std::int16_t column);

struct PictureRow {
  std::int16_t first_year;  // the year, or the first year of the decade
  double total = 0;         // sum of the delivered days' totals, hundredths of an inch
};

struct PictureCell {
  std::int16_t column;  // 0 to 365
  std::int8_t month;    // the column's date (in decade rows the same for every year)
  std::int8_t day_of_month;
  CellClass cell_class;
  bool marked;  // a day whose stated total did not match its hours
};

class PictureModel {
 public:
  // Reads `days` while it lives: they must outlive the model.
  explicit PictureModel(const StationDays& days);

  bool empty() const { return rows_.empty(); }
  bool by_decade() const { return by_decade_; }
  std::int16_t years_per_row() const { return by_decade_ ? 10 : 1; }
  // Years from the first to the last delivered day's year.
  std::int32_t years() const { return years_; }
  std::span<const PictureRow> rows() const { return rows_; }
  double largest_row_total() const { return largest_row_total_; }
  // The columns that the picture shows: all of them, or, for a record within
  // one year, those of its months.
  std::int16_t first_column() const { return first_column_; }
  std::int16_t last_column() const { return last_column_; }
  bool has_marks() const { return has_marks_; }
  bool has_negative_days() const { return has_negative_days_; }

  // The cells of row `row` in column order, into `cells` (cleared first): a
  // cell for every column that holds a day from the first to the last day.
  // In a decade row a cell stands for that day of the year in each year of
  // the decade: missing when none of them was delivered, otherwise the class
  // of their mean total, marked when one of them is.
  void cells_of_row(std::size_t row, std::vector<PictureCell>& cells) const;

 private:
  void add_rows();
  void keep_to_the_months_of_one_year();

  const StationDays& days_;
  bool by_decade_ = false;
  std::int32_t years_ = 0;
  std::vector<PictureRow> rows_;
  // The cells of every row, row after row; row r's from cell_starts_[r] on.
  std::vector<PictureCell> cells_;
  std::vector<std::size_t> cell_starts_;
  double largest_row_total_ = 0;
  std::int16_t first_column_ = 0;
  std::int16_t last_column_ = columns_per_row - 1;
  bool has_marks_ = false;
  bool has_negative_days_ = false;
};

}  // namespace precipconv
