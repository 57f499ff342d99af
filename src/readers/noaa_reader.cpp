#include "readers/noaa_reader.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "output/calendar.h"
#include "output/day_delivery.h"
#include "readers/conversion_report.h"
#include "record_io/record_reader.h"
#include "record_io/transfer.h"
#include "record_io/unit.h"

// A NOAA Release B file is a sequence of free-form integer records, each led by
// its record code: a period record names the months covered, a day record
// opens a day whose hour records follow, and a day end record (hour 25) closes
// it. Every day of a period is delivered, the days the file does not list as
// dry days. Each record's code is read alone first; the line is then read again
// whole once the code says what it is. The common short day and hour records
// ("8 901 1 4", "9 12 6") are read whole at once by a fast lane instead.
//
// Nothing is kept from one conversion to the next: a call starts with all its
// state zero.

namespace precipconv {
namespace {

constexpr Layout period_layout = make_layout(
    R"(" starting year =", I5, ", month =", I3, /, "   ending year =", I5, ", month =", I3, /, /)");

constexpr std::int16_t period_record = 4;
constexpr std::int16_t day_record = 8;
constexpr std::int16_t hour_record = 9;
constexpr std::int16_t end_record = 10;
constexpr std::int16_t day_end_hour = 25;
constexpr std::int16_t hours_per_day = 24;

// The day record's year field is the calendar year minus this.
constexpr std::int32_t year_field_base = 1000;
// The last year a date text can show, and the last an int16 year holds.
constexpr std::int32_t last_showable_year = 9999;
constexpr std::int32_t last_int16_year = 32767;

// Conversion error codes: which kind of record was being handled.
constexpr std::int16_t unreadable_record_code = 1;
constexpr std::int16_t bad_period = 2;
constexpr std::int16_t bad_day = 3;

struct PeriodRecord {
  std::int16_t start_year;
  std::int16_t start_month;
  std::int16_t end_year;
  std::int16_t end_month;
};

struct DayRecord {
  std::int16_t year;  // the year field plus 1000
  std::int16_t month;
  std::int16_t day;
};

struct HourRecord {
  std::int16_t hour;
  std::int16_t amount;
};

using DayBuffer = std::array<std::int32_t, hours_per_day>;

struct NoaaConversion {
  RecordReader* input;
  DayDelivery* days;
  std::int16_t trace_flag;

  std::int16_t record_code;
  std::int16_t error_code;
  std::string_view error_reason;
  PeriodRecord period;
  bool period_open;              // a period record has been taken
  std::int32_t period_mark;      // the day before the period
  std::int32_t period_last_day;
  bool collecting_day;           // a day record has opened the day in progress
  std::int32_t day_in_progress;  // the period mark until the first day record
  DayRecord day;
  DayNumbers day_numbers;
  HourRecord hour;
  DayBuffer day_hours;
};

enum class Outcome : std::uint8_t { go_on, end_of_data, failed };

Outcome fail(NoaaConversion& c, std::int16_t code, std::string_view reason) {
  c.error_code = code;
  c.error_reason = reason;
  return Outcome::failed;
}

// The day's hours set to 0 by a copy of a block of zeros: a fill of the
// array becomes a string store, whose start costs more than the few
// vector moves of the copy (a twentieth of the conversion's time).
void clear_hours(NoaaConversion& c) {
  static constexpr DayBuffer zeros{};
  std::memcpy(c.day_hours.data(), zeros.data(), sizeof zeros);
}

void deliver(NoaaConversion& c, std::int32_t day) {
  c.days->deliver(day, c.day_hours);
}

// Days first to last, all dry.
void deliver_dry_days(NoaaConversion& c, std::int32_t first, std::int32_t last) {
  clear_hours(c);
  for (std::int32_t day = first; day <= last; ++day) deliver(c, day);
}

// The end of the data, or a new period record: the day in progress goes out
// with its hours, then the period's remaining days as dry days.
void end_period(NoaaConversion& c) {
  if (!c.period_open) return;
  if (c.collecting_day) deliver(c, c.day_in_progress);
  if (c.period_last_day > c.day_in_progress) deliver_dry_days(c, c.day_in_progress + 1, c.period_last_day);
  c.period_open = false;
  c.collecting_day = false;
}

bool is_showable_year(std::int16_t year) { return year <= last_showable_year; }

// A period record ends the period in progress, so that no wet day of a file of
// several period blocks is lost. The line is then read again from its record
// code on; values of an earlier record never show through a null value, every
// item starts at 0. The period lines come before the check.
//
// The period and day records are read again without a status: their record
// code has just been read from the same line, so the line is there, and a value
// that is no int16 is a run-time error (F6101, F6100) as at the format prompt,
// not a conversion error code.
Outcome take_period_record(NoaaConversion& c) {
  end_period(c);
  PeriodRecord& p = c.period;
  p = PeriodRecord{};
  c.input->back_up_record();
  c.record_code = 0;
  c.input->read_free_form({c.record_code, p.start_year, p.start_month, p.end_year, p.end_month});
  c.period_last_day = day_number(p.end_year, p.end_month, days_in_month(p.end_year, p.end_month));
  c.period_mark = day_number(p.start_year, p.start_month, 1) - 1;
  c.day_in_progress = c.period_mark;
  write_fields(console, period_layout, {p.start_year, p.start_month, p.end_year, p.end_month});
  if (c.period_mark <= 0 || c.period_last_day <= 0 || !is_showable_year(p.start_year) ||
      !is_showable_year(p.end_year))
    return fail(c, bad_period, "the period record does not give a period of the calendar");
  c.period_open = true;
  return Outcome::go_on;
}

// The day record's date from its fields; false when its year does not fit an
// int16.
bool set_day(NoaaConversion& c, std::int16_t year_field, std::int16_t month, std::int16_t day) {
  const std::int32_t year = std::int32_t{year_field} + year_field_base;
  if (year > last_int16_year) return false;
  c.day = DayRecord{static_cast<std::int16_t>(year), month, day};
  return true;
}

// Reads the day record again, whole; false when its year does not fit an
// int16.
bool read_day_record(NoaaConversion& c) {
  c.input->back_up_record();
  c.record_code = 0;
  if (std::array<std::int16_t, 4> fields{}; c.input->read_plain_integer_record(fields)) {
    c.record_code = fields[0];
    return set_day(c, fields[1], fields[2], fields[3]);
  }
  std::int16_t year_field = 0;
  std::int16_t month = 0;
  std::int16_t day = 0;
  c.input->read_free_form({c.record_code, year_field, month, day});
  return set_day(c, year_field, month, day);
}

// Opens the day of a day record: the day in progress goes out, then the dry
// days up to the new one (none for a backward step).
void open_day(NoaaConversion& c, std::int32_t new_day) {
  if (c.collecting_day) deliver(c, c.day_in_progress);
  clear_hours(c);
  if (new_day > c.day_in_progress + 1) deliver_dry_days(c, c.day_in_progress + 1, new_day - 1);
  c.day_in_progress = new_day;
  c.collecting_day = true;
}

// One hour record (or the day end record) from its record code on, through
// the general read.
IoStatus read_hour_record(NoaaConversion& c) {
  HourRecord& h = c.hour;
  return c.input->read_free_form({c.record_code, h.hour, h.amount}, with_status);
}

// An hour record just read: false when it ends the day, with the outcome (the
// day end record, or a fault); true when the day goes on. A later record for
// the same hour replaces the amount only with an amount above 0.
bool place_hour(NoaaConversion& c, Outcome& outcome) {
  const HourRecord& h = c.hour;
  outcome = Outcome::go_on;
  if (h.hour == day_end_hour) return false;
  if (c.record_code != hour_record) outcome = fail(c, bad_day, "an hour record has a wrong record code");
  else if (h.hour < 1 || h.hour > hours_per_day) outcome = fail(c, bad_day, "an hour record's hour is not 1 to 25");
  if (outcome != Outcome::go_on) return false;
  if (h.amount > 0) c.day_hours[static_cast<std::size_t>(h.hour - 1)] = h.amount;
  return true;
}

// The hour records in a row that the fast lanes read: the common short shape,
// then other plain ones. False when the day has ended.
bool collect_plain_hours(NoaaConversion& c, Outcome& outcome) {
  HourRecord& h = c.hour;
  const auto place = [&c, &h, &outcome](const std::array<std::int16_t, 3>& fields) {
    c.record_code = fields[0];
    h.hour = fields[1];
    h.amount = fields[2];
    return place_hour(c, outcome);
  };
  // The common hour record is placed without its fields stored first: only
  // a record that ends the run (the day end record, or a fault) leaves them
  // in the conversion's state.
  const auto place_common = [&c, &place](const std::array<std::int16_t, 3>& fields) {
    const std::int16_t hour = fields[1];
    if (fields[0] != hour_record || hour < 1 || hour > hours_per_day) return place(fields);
    if (fields[2] > 0) c.day_hours[static_cast<std::size_t>(hour - 1)] = fields[2];
    return true;
  };
  if (!c.input->read_short_integer_run<3>(place_common)) return false;
  bool goes_on = true;
  for (std::array<std::int16_t, 3> fields{}; goes_on && c.input->read_plain_integer_record(fields);)
    goes_on = place(fields);
  return goes_on;
}

// Hour records up to the day end record.
Outcome collect_hours(NoaaConversion& c) {
  HourRecord& h = c.hour;
  Outcome outcome = Outcome::go_on;
  for (;;) {
    if (!collect_plain_hours(c, outcome)) return outcome;
    c.record_code = 0;
    h = HourRecord{};
    const IoStatus status = read_hour_record(c);
    if (status == io_status::end_of_file) return fail(c, bad_day, "the file ends inside a day");
    if (status != io_status::done) return fail(c, bad_day, "an hour record is not a record of numbers");
    if (!place_hour(c, outcome)) return outcome;
  }
}

// A day record whose record code has been read, and its date too when
// `date_read`.
Outcome take_day_record(NoaaConversion& c, bool date_read) {
  // A day needs the period that it belongs to.
  if (!c.period_open) return fail(c, bad_period, "a day record comes before any period record");
  if (!date_read && !read_day_record(c)) return fail(c, bad_day, "the day record's year is beyond the calendar");
  // The trace line shows the date before it is checked.
  const DayRecord& d = c.day;
  if (c.trace_flag > 0) write_free_form(console, {d.year, d.month, d.day});
  if (!is_showable_year(d.year)) return fail(c, bad_day, "the day record's year is beyond the calendar");
  const std::int32_t new_day = c.day_numbers.of(d.year, d.month, d.day);
  if (new_day <= 0) return fail(c, bad_day, "the day record does not give a day of the calendar");
  open_day(c, new_day);
  return collect_hours(c);
}

// A day record of the common short shape, read whole at once through the fast
// lane, its code and date set as reading the code and then the record again
// would set them. False, with nothing read, for any other record.
bool read_short_day_record(NoaaConversion& c) {
  std::array<std::int16_t, 4> fields{};
  const auto is_day_record = [](const std::array<std::int16_t, 4>& f) { return f[0] == day_record; };
  // Four digits at most: the year always fits an int16, so set_day holds.
  if (!c.input->read_short_integers(fields, is_day_record)) return false;
  c.record_code = fields[0];
  return set_day(c, fields[1], fields[2], fields[3]);
}

// The record code read alone, as the first look at a record.
IoStatus read_record_code(NoaaConversion& c) {
  c.record_code = 0;
  return c.input->read_plain_integer_record(std::span(&c.record_code, 1))
             ? io_status::done
             : c.input->read_free_form({c.record_code}, with_status);
}

// One record, from its record code on.
Outcome take_record(NoaaConversion& c) {
  Outcome outcome = Outcome::go_on;
  if (read_short_day_record(c)) {
    outcome = take_day_record(c, true);
  } else {
    const IoStatus status = read_record_code(c);
    if (status == io_status::end_of_file) return Outcome::end_of_data;
    if (status != io_status::done) return fail(c, unreadable_record_code, "the record code is not a number");
    if (c.record_code == period_record)
      outcome = take_period_record(c);
    else if (c.record_code == day_record)
      outcome = take_day_record(c, false);
  }
  if (outcome != Outcome::go_on) return outcome;
  // The end record, and a day end record or skipped line with its code.
  return c.record_code == end_record ? Outcome::end_of_data : Outcome::go_on;
}

// The records of the input up to the end of the data or the first fault.
void convert_records(ReaderContext& context) {
  RecordReader input(context.input_unit);
  NoaaConversion c{};
  c.input = &input;
  c.days = &context.days;
  c.trace_flag = context.trace_flag;

  Outcome outcome = Outcome::go_on;
  while (outcome == Outcome::go_on) outcome = take_record(c);

  if (outcome == Outcome::end_of_data)
    end_period(c);
  else
    report_conversion_error(context.notes, c.error_code, input.unit(), c.error_reason);
}

}  // namespace

void noaa_reader(ReaderContext& context) {
  convert_records(context);
  close_unit(context.input_unit);
}

}  // namespace precipconv
