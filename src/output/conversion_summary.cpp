/*
 * Turns the day counts of one conversion into its closing console records. The missing days are
 * not tallied anywhere but derived from the range and the two counts.
 */
#include "output/conversion_summary.h"

#include <string_view>

#include "output/calendar.h"
#include "record_io/transfer.h"

namespace precipconv {

namespace {

constexpr Layout summary_layout = make_layout(
    R"(/, " File Conversion Complete", /, " Date Range = ", A8, " to ", A8, /, )"
    R"(" Days with Positive Precip. = ", I8, /, " Days with Zero Precip. =", I8, /, )"
    R"(" Days Missing from Input File =", I8)");

// The range shown when no day was counted: never a date of an earlier conversion.
constexpr DateText no_date = {'0', '0', '0', '0', '0', '0', '0', '0'};

// Day numbers start at 1, so a first_day of 0 means that none was counted.
bool has_days(const DayCounts& counts) { return counts.first_day > 0; }

}  // namespace

std::int64_t days_missing(const DayCounts& counts) {
  if (!has_days(counts)) return 0;
  // Days 10 to 14 with 2 wet and 1 dry give 14 - 2 - 1 - 10 + 1 = 2. The int64 first term keeps
  // the whole chain from overflowing.
  return std::int64_t{counts.last_day} - counts.days_positive - counts.days_zero - counts.first_day + 1;
}

void write_conversion_summary(const DayCounts& counts, CalendarDate& retained_date) {
  const DateText first = has_days(counts) ? date_text(counts.first_day, retained_date) : no_date;
  const DateText last = has_days(counts) ? date_text(counts.last_day, retained_date) : no_date;
  write_fields(console, summary_layout, {first, last, counts.days_positive, counts.days_zero, days_missing(counts)});
}

}  // namespace precipconv
