/*
 * Builds the sample days from the table of wet hours and delivers them in date order, reports the
 * two-day gap at offset 3 as missing and then finishes the sink. Each day's total is the sum of
 * its hours; the stated total goes along separately.
 */
#include "netcdf_output/sample_record.h"

namespace precipconv::testing {

namespace {

std::array<std::int32_t, hours_per_day> sample_hours_of(std::int32_t day_offset) {
  std::array<std::int32_t, hours_per_day> hours{};
  for (const SampleHour& h : sample_wet_hours) {
    // Hours run from 1 to 24, so hour 24 lands in slot 23.
    if (h.day_offset == day_offset) hours[h.hour - 1] = h.value;
  }
  return hours;
}

}  // namespace

void deliver_day(DaySink& sink, std::int32_t number, const std::array<std::int32_t, hours_per_day>& hours,
                 const StatedTotal* stated) {
  float total = 0.0f;
  for (const std::int32_t h : hours) total += static_cast<float>(h);
  sink.take_day(Day{number, HourValues{hours}, total, stated});
}

void feed_sample_record(DaySink& sink, std::int32_t first) {
  deliver_day(sink, first, sample_hours_of(0));
  deliver_day(sink, first + 1, sample_hours_of(1));
  const StatedTotal stated{7, sample_stated_total};
  deliver_day(sink, first + 2, sample_hours_of(2), &stated);
  sink.take_missing(first + 3, 2);
  deliver_day(sink, first + 5, sample_hours_of(5));
  sink.finish();
}

}  // namespace precipconv::testing
