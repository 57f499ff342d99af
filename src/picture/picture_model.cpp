/*
 * Builds the rows and cells of the picture from a station's days in one go, when the model is
 * constructed. The constructor picks month, year or decade rows from the span of the record, and
 * one of two builders then visits the days row by row, adding them into a RowSum. From that sum
 * come the row's total and its cells, which are appended to one shared vector. cell_starts_ holds
 * where each row's cells begin, plus a closing entry, so cells_of_row can cut out any row by two
 * neighbouring entries.
 */
#include "picture/picture_model.h"

#include <algorithm>

#include "output/calendar.h"

namespace precipconv {

namespace {

constexpr std::array<std::int16_t, 12> leap_days_before_month = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};
constexpr std::int32_t column_of_february_29 = 59;

struct ColumnDate {
  std::int8_t month;
  std::int8_t day_of_month;
};

// The inverse of column_of for the 366 columns of a leap year, worked out at compile time. Column
// 59 gives 29 February and column 60 gives 1 March, as the month advances once the column reaches
// the next month's start.
constexpr std::array<ColumnDate, columns_per_year_row> make_column_dates() {
  std::array<ColumnDate, columns_per_year_row> dates{};
  std::size_t month = 0;
  for (std::size_t column = 0; column < dates.size(); ++column) {
    while (month + 1 < leap_days_before_month.size() &&
           column >= static_cast<std::size_t>(leap_days_before_month[month + 1])) {
      ++month;
    }
    dates[column] = {static_cast<std::int8_t>(month + 1),
                     static_cast<std::int8_t>(column - static_cast<std::size_t>(leap_days_before_month[month]) + 1)};
  }
  return dates;
}

constexpr std::array<ColumnDate, columns_per_year_row> column_dates = make_column_dates();

CalendarDate date_of(std::int32_t day) {
  CalendarDate date;
  date_from_day_number(day, date.year, date.month, date.day);
  return date;
}

bool is_leap(std::int32_t year) { return days_in_month(static_cast<std::int16_t>(year), 2) == 29; }

std::int32_t days_in_year(std::int32_t year) { return is_leap(year) ? 366 : 365; }

// Calls visit(stored day, column) for each day from `first` to `last` that
// lies from the first to the last day of `days`, in order; `column_of_offset`
// gives the column of the day `offset` days after `first`.
template <typename ColumnOfOffset, typename Visit>
void for_each_day(const StationDays& days, std::int32_t first, std::int32_t last, ColumnOfOffset column_of_offset,
                  Visit visit) {
  // Clips the row to the record: a row starting on day 100 in a record starting on day 130 begins
  // at offset 30. A row wholly outside the record ends up with offset > to and is left before
  // anything is visited.
  std::int32_t offset = std::max(0, days.first_day() - first);
  const std::int32_t to = std::min(last, days.last_day()) - first;
  if (offset > to) return;
  days.visit_days(first + offset, first + to, [&](const StoredDay& stored) {
    visit(stored, static_cast<std::size_t>(column_of_offset(offset)));
    // The offset is counted, not read from the stored day, so the columns are right only if
    // visit_days calls once for every day of the range in ascending order, undelivered days
    // included.
    ++offset;
  });
}

template <typename Visit>
void for_each_day_of_year(const StationDays& days, std::int16_t year, Visit visit) {
  // In a common year 1 March has offset 59 but belongs in column 60, so offsets from 59 on move up
  // by one and column 59 stays empty.
  const bool leap = is_leap(year);
  const std::int32_t january_1 = day_number(year, 1, 1);
  for_each_day(
      days, january_1, january_1 + days_in_year(year) - 1,
      [leap](std::int32_t offset) { return leap || offset < column_of_february_29 ? offset : offset + 1; }, visit);
}

// One column of a row while its cells are summed up.
struct ColumnSum {
  double total = 0;
  std::int32_t delivered = 0;
  bool in_record = false;
  bool marked = false;
};

// What a row's days add up to while they are visited: kept in locals, not in
// the members, through the days.
struct RowSum {
  std::array<ColumnSum, columns_per_year_row> columns{};
  double total = 0;
  std::int32_t present = 0;
  bool marks = false;
  bool negative_days = false;

  void add(const StoredDay& stored, std::size_t column) {
    ColumnSum& sum = columns[column];
    // in_record is set before the delivery check, so a day inside the record without data still
    // gets a cell, drawn as missing, while it adds nothing to totals or counts.
    sum.in_record = true;
    if (!stored.delivered) return;
    total += stored.total;
    ++present;
    marks = marks || stored.marked;
    negative_days = negative_days || stored.total < 0;
    sum.total += stored.total;
    ++sum.delivered;
    sum.marked = sum.marked || stored.marked;
  }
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
  // Starts at 1 so that a positive total below the first step still lands in wet1. For 25 the loop
  // passes 10 and 25, leaving steps_passed at 3, which gives wet3: a total equal to a step's start
  // belongs to that step.
  std::size_t steps_passed = 1;
  while (steps_passed < wet_class_starts.size() && hundredths >= wet_class_starts[steps_passed]) ++steps_passed;
  return static_cast<CellClass>(static_cast<std::size_t>(CellClass::wet1) + steps_passed - 1);
}

std::array<LegendStep, 7> colour_steps() {
  std::array<LegendStep, 7> steps{};
  steps[0] = {CellClass::dry, 0, 0};
  for (std::size_t i = 0; i < wet_class_starts.size(); ++i) {
    // Each step ends one hundredth before the next begins, so wet1 runs from 1 to 9 and wet2 from
    // 10 to 24.
    const double to = i + 1 < wet_class_starts.size() ? wet_class_starts[i + 1] - 1 : 0;
    steps[i + 1] = {static_cast<CellClass>(static_cast<std::size_t>(CellClass::wet1) + i), wet_class_starts[i], to};
  }
  return steps;
}

std::int16_t column_of(std::int16_t month, std::int16_t day_of_month) {
  // The month must be 1 to 12, as it indexes the table. 1 March gives 60 + 1 - 1 = 60, in common
  // years too.
  return static_cast<std::int16_t>(leap_days_before_month[static_cast<std::size_t>(month - 1)] + day_of_month - 1);
}

PictureModel::PictureModel(const StationDays& days) : days_(days) {
  // Without days no rows or cell starts are made, so cells_of_row has no valid row to be asked
  // for.
  if (days.empty()) return;
  const CalendarDate first = date_of(days.first_day());
  const CalendarDate last = date_of(days.last_day());
  years_ = last.year - first.year + 1;
  // Counts calendar months touched, both ends included: January 1994 to December 1995 gives 12 +
  // 11 + 1 = 24, still month rows. The month test comes first, and only longer records are judged
  // by their years.
  const std::int32_t months = (last.year - first.year) * 12 + last.month - first.month + 1;
  row_span_ = months <= most_month_rows ? RowSpan::month : years_ > most_year_rows ? RowSpan::decade : RowSpan::year;
  if (by_month()) {
    add_month_rows();
  } else {
    add_year_rows();
  }
}

void PictureModel::add_row_total(const PictureRow& row) {
  rows_.push_back(row);
  if (row.has_data()) largest_row_total_ = std::max(largest_row_total_, row.total);
  // Rows are measured against the whole calendar period, so a record starting in mid-year makes
  // its first year incomplete. Rows with no delivered day do not count here.
  has_incomplete_rows_ = has_incomplete_rows_ || (row.has_data() && !row.complete());
}

// One pass over the days, row by row: each row's total and count of days
// present, added up day after day, and its cells.
void PictureModel::add_month_rows() {
  const CalendarDate first = date_of(days_.first_day());
  const CalendarDate last = date_of(days_.last_day());
  // year * 12 + month rises by exactly 1 from December to the next January, so months compare as
  // plain integers across years.
  const std::int32_t last_month = last.year * 12 + last.month;
  for (CalendarDate month{first.year, first.month, 1}; month.year * 12 + month.month <= last_month;) {
    cell_starts_.push_back(cells_.size());
    const std::int32_t first_day = day_number(month.year, month.month, 1);
    const std::int16_t length = days_in_month(month.year, month.month);
    RowSum sum;
    for_each_day(
        days_, first_day, first_day + length - 1, [](std::int32_t offset) { return offset; },
        [&](const StoredDay& stored, std::size_t column) { sum.add(stored, column); });
    for (std::size_t column = 0; column < static_cast<std::size_t>(length); ++column) {
      const ColumnSum& day = sum.columns[column];
      if (!day.in_record) continue;
      // A month row's column holds at most one delivered day, so its sum is already that day's
      // total and needs no division.
      const CellClass cell_class = day.delivered == 0 ? CellClass::missing : class_of_total(day.total);
      cells_.push_back({static_cast<std::int16_t>(column), 1, static_cast<std::int8_t>(month.month),
                        static_cast<std::int8_t>(column + 1), cell_class, day.marked, static_cast<float>(day.total)});
    }
    has_marks_ = has_marks_ || sum.marks;
    has_negative_days_ = has_negative_days_ || sum.negative_days;
    add_row_total({month.year, static_cast<std::int8_t>(month.month), sum.total, sum.present, length,
                   static_cast<std::int16_t>(sum.present > 0 ? 1 : 0)});
    if (++month.month > 12) {
      month.month = 1;
      ++month.year;
    }
  }
  // The closing entry marks the end of the last row's cells; cells_of_row reads entry row + 1 and
  // relies on it.
  cell_starts_.push_back(cells_.size());
}

void PictureModel::add_year_rows() {
  const std::int16_t years_per = years_per_row();
  const std::int16_t first_year = date_of(days_.first_day()).year;
  const std::int16_t last_year = date_of(days_.last_day()).year;
  // Rounds down to the start of the decade, 1994 to 1990, so that decade rows begin at round
  // years; with one year per row the remainder is 0 and the year stays.
  const std::int32_t first_row_year = first_year - first_year % years_per;
  const auto row_count = static_cast<std::size_t>((last_year - first_row_year) / years_per + 1);
  cell_starts_.reserve(row_count + 1);
  cells_.reserve(row_count * columns_per_year_row);
  for (std::int32_t row_year = first_row_year; row_year <= last_year; row_year += years_per) {
    cell_starts_.push_back(cells_.size());
    RowSum sum;
    PictureRow row{static_cast<std::int16_t>(row_year)};
    double sum_of_year_totals = 0;
    for (std::int32_t year = row_year; year < row_year + years_per; ++year) {
      const double total_before = sum.total;
      const std::int32_t present_before = sum.present;
      for_each_day_of_year(days_, static_cast<std::int16_t>(year),
                           [&](const StoredDay& stored, std::size_t column) { sum.add(stored, column); });
      row.days_in_row += days_in_year(year);
      // A year without delivered days still adds its calendar days to days_in_row above, but is
      // left out of the decade's mean, which it would otherwise pull down.
      if (sum.present == present_before) continue;
      ++row.years_present;
      sum_of_year_totals += sum.total - total_before;
    }
    row.days_present = sum.present;
    // Year totals of 3000 and 4000 give a decade total of 3500, comparable between decades with
    // different numbers of years with data. The check on years_present avoids a division by zero.
    row.total = by_decade() && row.years_present > 0 ? sum_of_year_totals / row.years_present : sum.total;
    has_marks_ = has_marks_ || sum.marks;
    has_negative_days_ = has_negative_days_ || sum.negative_days;
    // A common year's 28 February (or, in a decade row, a 28 February
    // whose 29th lies outside the record) covers the empty column after it.
    const auto& columns = sum.columns;
    // Needing 1 March in the record as well keeps a record that ends on 28 February from
    // stretching its last cell over a day beyond its end.
    const bool february_28_covers_29 = columns[column_of_february_29 - 1].in_record &&
                                       !columns[column_of_february_29].in_record &&
                                       columns[column_of_february_29 + 1].in_record;
    for (std::size_t column = 0; column < sum.columns.size(); ++column) {
      const ColumnSum& day = sum.columns[column];
      if (!day.in_record) continue;
      // The mean runs over delivered days only: in a decade row, totals of 0, 30 and 60 give 30,
      // hence wet3, however many other years lack that day.
      const double total = day.delivered == 0 ? 0 : day.total / day.delivered;
      const CellClass cell_class = day.delivered == 0 ? CellClass::missing : class_of_total(total);
      const bool covers_next = february_28_covers_29 && column + 1 == column_of_february_29;
      cells_.push_back({static_cast<std::int16_t>(column), static_cast<std::int8_t>(covers_next ? 2 : 1),
                        column_dates[column].month, column_dates[column].day_of_month, cell_class, day.marked,
                        static_cast<float>(total)});
    }
    add_row_total(row);
  }
  cell_starts_.push_back(cells_.size());
}

void PictureModel::cells_of_row(std::size_t row, std::vector<PictureCell>& cells) const {
  // The row must be below rows().size(). assign replaces the former contents, so one vector can
  // serve row after row.
  cells.assign(cells_.begin() + static_cast<std::ptrdiff_t>(cell_starts_[row]),
               cells_.begin() + static_cast<std::ptrdiff_t>(cell_starts_[row + 1]));
}

}  // namespace precipconv
