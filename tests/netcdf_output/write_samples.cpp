// Writes the sample record into the files the xarray check opens: one inside
// 1901 to 2099 (standard calendar) in hundredths, one holding 29 February
// 1900 (Julian calendar) in millimetres.
#include <exception>
#include <iostream>
#include <string>

#include "netcdf_output/netcdf_day_writer.h"
#include "netcdf_output/sample_record.h"
#include "output/calendar.h"

namespace {

void write_sample(const std::string& path, std::int16_t year, precipconv::Units unit) {
  precipconv::NetcdfDayWriter writer(path, unit,
                                     {"Sample station, February   ", "samples/st042.txt", "earthinfo",
                                      "Earth Info. Format File", ""});
  precipconv::testing::feed_sample_record(writer, precipconv::day_number(year, 2, 27));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: write_samples DIR\n";
    return 2;
  }
  const std::string dir = argv[1];
  try {
    write_sample(dir + "/standard.nc", 2000, precipconv::Units::hundredths);
    write_sample(dir + "/julian.nc", 1900, precipconv::Units::millimetres);
  } catch (const std::exception& e) {
    std::cerr << "write_samples: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
