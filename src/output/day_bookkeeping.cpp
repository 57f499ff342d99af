#include "output/day_bookkeeping.h"

#include <array>
#include <cstring>
#include <limits>
#include <string_view>

#include "output/output_session.h"
#include "record_io/transfer.h"

namespace precipconv {

namespace {

constexpr Layout progress_layout = make_layout(R"("+  ", A10)");

// A count that has reached the int32 limit stays there.
void count_one(std::int32_t& count) {
  if (count < std::numeric_limits<std::int32_t>::max()) ++count;
}

}  // namespace

bool count_day(OutputSession& session, std::int32_t day, float total) {
  DayCounts& c = session.counts;
  if (c.first_day == 0) c.first_day = day;
  c.last_day = day;
  if (session.settings().listener != nullptr) session.settings().listener->day_counted(day, total);
  const bool wet = total != 0.0f;
  count_one(wet ? c.days_positive : c.days_zero);
  return wet;
}

void show_progress(const DateText& text, bool lanes) {
  if (!lanes) {
    write_fields(console, progress_layout, {text});
    return;
  }
  // The record the progress layout writes: its literal, then the date right
  // aligned in ten columns.
  std::array<char, 13> record = {'+', ' ', ' ', ' ', ' '};
  std::memcpy(record.data() + 5, text.data(), text.size());
  write_record(console, std::string_view(record.data(), record.size()));
}

}  // namespace precipconv
