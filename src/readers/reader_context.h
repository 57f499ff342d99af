#pragma once
// What a reader works with, handed to it rather than looked up: its input
// unit, the trace flag, where its days go, where its errors and warnings are
// noted, and the date that the date texts repeat for a day that is no date.
#include <cstdint>

#include "output/calendar.h"
#include "output/day_delivery.h"
#include "readers/reader_session.h"

namespace precipconv {

struct ReaderContext {
  std::int16_t input_unit;
  std::int16_t trace_flag;
  DayDelivery& days;
  ReaderSession& notes;
  CalendarDate& retained_date;

  // The date text of day n with the retained date.
  DateText date_text_of(std::int32_t n) const { return date_text(n, retained_date); }
};

}  // namespace precipconv
