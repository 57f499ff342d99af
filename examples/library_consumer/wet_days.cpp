// Lists the wet days of a precipitation file with their totals, telling its
// format from the command line's number: wet_days TYPE FILE.
#include <precipconv/conversion.h>
#include <precipconv/dates.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Every day of the record reaches the sink; missing days come as runs.
class WetDays final : public precipconv::DaySink {
 public:
  void take_day(const precipconv::Day& day) override {
    if (!day.wet()) return;
    const precipconv::Date date = precipconv::date_of_day(day.number);
    std::printf("%04d-%02d-%02d %lld\n", date.year, date.month, date.day, static_cast<long long>(day.hours_sum()));
  }
  void take_missing(std::int32_t /*first*/, std::int32_t count) override { missing_ += count; }
  std::int64_t missing() const { return missing_; }

 private:
  std::int64_t missing_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: wet_days TYPE FILE\n");
    return 2;
  }
  WetDays wet_days;
  precipconv::ConversionRequest request;
  request.format = precipconv::find_input_format(std::atoi(argv[1]));
  request.sinks.push_back(&wet_days);
  const precipconv::ConversionOutcome outcome = precipconv::convert_named_files(request, argv[2], "");
  if (outcome.result != precipconv::ConversionResult::converted) {
    std::fprintf(stderr, "wet_days: %s\n", outcome.reason.c_str());
    return 1;
  }
  std::printf("%d wet, %d dry, %lld missing\n", outcome.counts.days_positive, outcome.counts.days_zero,
              static_cast<long long>(wet_days.missing()));
  return 0;
}
