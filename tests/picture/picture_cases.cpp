// Draws one of a few station records as a picture, for the rendered checks of
// tests/picture/CMakeLists.txt: records with years or decades without data,
// parts of years, and a short record drawn by month.
//
// usage: picture_cases CASE OUTPUT.svg   (CASE: years, decades or months)
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string_view>

#include "output/calendar.h"
#include "picture/station_picture.h"

namespace precipconv {
namespace {

struct Case {
  std::string_view name;
  std::int32_t first;
  std::int32_t last;
  std::function<bool(std::int32_t day)> delivered;
};

bool between(std::int32_t day, std::int32_t first, std::int32_t last) { return day >= first && day <= last; }

const Case cases[] = {
    {"years", day_number(1990, 12, 31), day_number(1994, 12, 31),
     [](std::int32_t day) { return !between(day, day_number(1992, 1, 1), day_number(1993, 4, 30)); }},
    {"decades", day_number(1900, 1, 1), day_number(2060, 12, 31),
     [](std::int32_t day) {
       return !between(day, day_number(1991, 1, 1), day_number(1999, 12, 31)) &&
              !between(day, day_number(2020, 1, 1), day_number(2029, 12, 31));
     }},
    {"months", day_number(1994, 6, 10), day_number(1995, 3, 5),
     [](std::int32_t day) { return !between(day, day_number(1994, 8, 10), day_number(1994, 8, 20)); }},
};

// Every fifth day of the month is wet; the first day of a record that begins
// on 31 December is a wet day of its own.
float total_of(std::int32_t day, std::int32_t first) {
  std::int16_t year = 0;
  std::int16_t month = 0;
  std::int16_t day_of_month = 0;
  date_from_day_number(day, year, month, day_of_month);
  if (day == first && month == 12 && day_of_month == 31) return 900;
  return day_of_month % 5 == 0 ? 60.0F : 0.0F;
}

int draw(const Case& c, const char* path) {
  StationPicture picture;
  PictureHeading heading;
  heading.description = "Picture case: " + std::string(c.name);
  heading.input_name = "case.txt";
  heading.format_type = 3;
  heading.counts.first_day = c.first;
  heading.counts.last_day = c.last;
  for (std::int32_t day = c.first; day <= c.last; ++day) {
    if (!c.delivered(day)) {
      ++heading.days_missing;
      continue;
    }
    const float total = total_of(day, c.first);
    picture.add_day(day, total);
    ++(total != 0 ? heading.counts.days_positive : heading.counts.days_zero);
  }
  std::ofstream out(path, std::ios::binary);
  picture.write_svg(out, heading);
  out.close();
  return out ? 0 : 1;
}

}  // namespace
}  // namespace precipconv

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: picture_cases CASE OUTPUT.svg\n", stderr);
    return 2;
  }
  for (const precipconv::Case& c : precipconv::cases) {
    if (c.name == argv[1]) return precipconv::draw(c, argv[2]);
  }
  std::fprintf(stderr, "picture_cases: no case %s\n", argv[1]);
  return 2;
}
