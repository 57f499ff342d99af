#include "readers/storm_reader.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "output/calendar.h"
#include "output/daily_writer.h"
#include "record_io/program_end.h"
#include "record_io/transfer.h"

// A storm file is one continuous hourly series: a title line, then storms,
// each a header (start date and hour, values count, duration) followed by one
// value record per hour. Only the first placeable header fixes where the series
// stands in the calendar; every later storm continues at the next hour, and its
// header date serves only the out-of-sync warning.

namespace precipconv {
namespace {

constexpr Layout storm_header_layout = make_layout("4I2, 2I4");
constexpr std::int16_t longest_storm = 5000;
constexpr std::int16_t hours_per_day = 24;

// Conversion error codes: 1 a header that cannot be read or cannot place the
// series; 2 a storm cut short or unreadable, or a series beyond the calendar.
constexpr std::int16_t bad_storm_header = 1;
constexpr std::int16_t broken_series = 2;

struct StormHeader {
  std::int16_t year;
  std::int16_t month;
  std::int16_t day;
  std::int16_t hour;
  std::int16_t values_count;
  std::int16_t duration;
};

struct StormReaderState {
  StormHeader header;
  std::int32_t header_day;
  std::int32_t day_in_progress;  // 0 until a header has placed the series
  std::int16_t hour_count;       // hours of the day in progress already filled
  std::int32_t last_showable_day;
  std::array<std::int32_t, hours_per_day> day_hours;
  std::array<std::int32_t, longest_storm> storm_values;
};

StormReaderState state;

[[noreturn]] void stop_with_conversion_error(std::int16_t code) {
  write_free_form(console, {"File Conversion Error, Code =", code});
  stop_program();
}

IoStatus read_storm_header(std::int16_t input_unit) {
  StormHeader& h = state.header;
  return read_fields(input_unit, storm_header_layout,
                     {h.year, h.month, h.day, h.hour, h.values_count, h.duration}, with_status);
}

void trace_storm_header() {
  const StormHeader& h = state.header;
  write_free_form(console, {h.year, h.month, h.day, h.hour, h.values_count, h.duration});
  const DateText header_text = date_text(state.header_day);
  write_free_form(console, {state.header_day, header_text});
}

// Before the series is placed, an undated header without hours (a blank line,
// for one) carries nothing and is skipped.
bool carries_nothing_before_placing() { return state.header_day <= 0 && state.header.duration <= 0; }

bool can_place_series() {
  const std::int16_t hour = state.header.hour;
  return state.header_day > 0 && hour >= 1 && hour <= hours_per_day;
}

void place_series() {
  state.day_in_progress = state.header_day;
  state.hour_count = static_cast<std::int16_t>(state.header.hour - 1);
}

// Warns when a later header disagrees with the running position in both its
// date and its hour; a year field of 00 never warns. The storm is placed at the
// running position all the same.
void warn_if_out_of_sync() {
  const StormHeader& h = state.header;
  if (state.header_day == state.day_in_progress || h.hour == state.hour_count || h.year <= 0) return;
  write_free_form(console, {"dates out of sync:"});
  const DateText header_text = date_text(state.header_day);
  write_free_form(console, {header_text, h.hour});
  const DateText running_text = date_text(state.day_in_progress);
  write_free_form(console, {running_text, state.hour_count});
}

void refuse_overlong_storm() {
  if (state.header.duration <= longest_storm) return;
  write_free_form(console, {"Storm Duration too Long: ", state.header.duration});
  stop_program();
}

// Reads the whole storm before any of it is placed. Hours beyond the values
// count are dry, and so is a value record that gives no value (a lone comma or
// a slash): every slot is cleared before its record is read.
void read_storm_values(std::int16_t input_unit) {
  const std::int16_t duration = state.header.duration;
  const std::int16_t values_count = state.header.values_count;
  for (std::int16_t i = 0; i < duration; ++i) {
    std::int32_t& slot = state.storm_values[static_cast<std::size_t>(i)];
    slot = 0;
    if (i < values_count && read_free_form(input_unit, {slot}, with_status) != io_status::done)
      stop_with_conversion_error(broken_series);
  }
}

void deliver_day_in_progress(std::int16_t output_unit) {
  daily_writer(output_unit, state.day_in_progress, state.day_hours, WriterMode::add_day);
}

// A day after 31 December 9999 has no date text.
void begin_next_day() {
  if (state.day_in_progress >= state.last_showable_day) stop_with_conversion_error(broken_series);
  state.day_hours.fill(0);
  state.hour_count = 0;
  ++state.day_in_progress;
}

void place_storm_hours(std::int16_t output_unit) {
  const std::int16_t duration = state.header.duration;
  for (std::int16_t i = 0; i < duration; ++i) {
    state.day_hours[static_cast<std::size_t>(state.hour_count)] = state.storm_values[static_cast<std::size_t>(i)];
    ++state.hour_count;
    if (state.hour_count == hours_per_day) {
      deliver_day_in_progress(output_unit);
      begin_next_day();
    }
  }
}

}  // namespace

void storm_reader(std::int16_t input_unit, std::int16_t output_unit, std::int16_t trace_flag) {
  state.day_hours.fill(0);
  state.day_in_progress = 0;
  state.hour_count = 0;
  state.last_showable_day = day_number(9999, 12, 31);
  // The title line is stepped over without a status: every storm file has
  // one, so a file without even that line is no storm file, and its end here
  // is the run-time error F6501, not a conversion error code.
  read_free_form(input_unit, {});

  for (;;) {
    const IoStatus status = read_storm_header(input_unit);
    if (status < 0) break;  // end of file
    if (status > 0) stop_with_conversion_error(bad_storm_header);
    const StormHeader& h = state.header;
    state.header_day = day_number(h.year, h.month, h.day);
    if (trace_flag > 0) trace_storm_header();

    if (state.day_in_progress == 0) {
      if (carries_nothing_before_placing()) continue;
      if (!can_place_series()) stop_with_conversion_error(bad_storm_header);
      place_series();
    } else {
      warn_if_out_of_sync();
    }
    refuse_overlong_storm();
    read_storm_values(input_unit);
    place_storm_hours(output_unit);
  }
  deliver_day_in_progress(output_unit);
}

}  // namespace precipconv
