#pragma once
// The picture of one converted station record: fed with the days of the
// conversion as they are counted, written as a self-contained SVG file at the
// end (no script, no external font or file).
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "output/conversion_summary.h"
#include "picture/station_days.h"
#include "picture/total_units.h"

namespace precipconv {

// What the title of the picture says.
struct PictureHeading {
  std::string description;  // the output's 64-character first line; trailing blanks are trimmed
  std::string input_name;
  std::int16_t format_type = 0;  // 1 storm file, 2 Earth Info, 3 NOAA Release B
  DayCounts counts;              // the summary's counts
  std::int64_t days_missing = 0;
  // The units of --units; totals are in inches when it is not given.
  std::optional<Units> units;
};

class StationPicture {
 public:
  // Every counted day, dry or wet, in the order of delivery, with the total of
  // its hours in hundredths of an inch. A day delivered twice keeps its last
  // total. A day that no call delivers, between the first and the last day, is
  // a missing day.
  void add_day(std::int32_t day_number, float total_hundredths) { days_.add(day_number, total_hundredths); }
  // A day whose stated total did not match its hours.
  void mark_total_mismatch(std::int32_t day_number) { days_.mark(day_number); }

  void write_svg(std::ostream& out, const PictureHeading& heading) const;

 private:
  StationDays days_;
};

}  // namespace precipconv
