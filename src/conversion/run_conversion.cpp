/*
 * Orders the steps of one conversion: the description must be written before the reader delivers
 * days, so that it is the output's first record.
 */
#include "conversion/run_conversion.h"

#include "readers/reader_context.h"
#include "record_io/transfer.h"

namespace precipconv {

namespace {

constexpr Layout description_layout = make_layout("A64");

}  // namespace

void run_conversion(ConversionSession& session, std::int16_t input_unit, std::int16_t output_unit,
                    const InputFormat& format, std::int16_t trace_flag, const DescriptionText& description,
                    DayDelivery& days) {
  if (output_unit != 0) write_fields(output_unit, description_layout, {description});
  ReaderContext context{input_unit, trace_flag, days, session.readers, session.output.retained_date};
  format.reader(context);
  // An exception from the reader skips this, so finish() follows complete reads only.
  days.finish();
}

}  // namespace precipconv
