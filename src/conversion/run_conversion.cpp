#include "conversion/run_conversion.h"

#include "record_io/transfer.h"

namespace precipconv {

namespace {

constexpr Layout description_layout = make_layout("A64");

}  // namespace

void run_conversion(std::int16_t input_unit, std::int16_t output_unit, const InputFormat& format,
                    std::int16_t trace_flag, const DescriptionText& description, DayDelivery& days) {
  if (output_unit != 0) write_fields(output_unit, description_layout, {description});
  format.reader(input_unit, trace_flag, days);
  days.finish();
}

}  // namespace precipconv
