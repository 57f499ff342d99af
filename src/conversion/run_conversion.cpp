#include "conversion/run_conversion.h"

#include "output/daily_writer.h"
#include "record_io/transfer.h"

namespace precipconv {

namespace {

constexpr Layout description_layout = make_layout("A64");

// The writer reads neither the day nor the hours in start and finish.
constexpr std::int32_t unused_day = 0;
constexpr std::array<std::int32_t, 24> unused_hours{};

}  // namespace

void run_conversion(std::int16_t input_unit, std::int16_t output_unit, const InputFormat& format,
                    std::int16_t trace_flag, const DescriptionText& description) {
  write_fields(output_unit, description_layout, {description});
  daily_writer(output_unit, unused_day, unused_hours, WriterMode::start);
  format.reader(input_unit, output_unit, trace_flag);
  daily_writer(output_unit, unused_day, unused_hours, WriterMode::finish);
}

}  // namespace precipconv
