#include "readers/storm_reader.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "output/calendar.h"
#include "output/day_delivery.h"
#include "readers/conversion_report.h"
#include "record_io/plain_fields.h"
#include "record_io/program_end.h"
#include "record_io/record_reader.h"
#include "record_io/transfer.h"

// A storm file is one continuous hourly series: a title line, then storms,
// each a header (start date and hour, values count, duration) followed by one
// value record per hour. Only the first placeable header fixes where the series
// stands in the calendar; every later storm continues at the next hour, and its
// header date serves only the out-of-sync warning.

namespace precipconv {
namespace {

constexpr Layout storm_header_layout = make_layout("4I2, 2I4");
// The columns of that layout, for the fast lane.
constexpr PlainFields storm_header_fields = {2, 2, 2, 2, 4, 4};
constexpr std::int16_t longest_storm = 5000;
constexpr std::int16_t hours_per_day = 24;
constexpr std::size_t day_slots = hours_per_day;
// The slots cleared at once, whatever the count asked for (most storms end
// in fewer dry hours, and the rest of a day has fewer slots), and the room
// behind a storm's hours for the slots cleared or moved beyond them.
constexpr std::size_t clear_block = 32;
constexpr std::size_t slack_slots = 32;
static_assert(slack_slots >= day_slots && slack_slots >= clear_block && clear_block >= day_slots);

// Conversion error codes: 1 a header that cannot be read or cannot place the
// series; 2 a storm cut short or unreadable, or a series beyond the calendar.
constexpr std::int16_t bad_storm_header = 1;
constexpr std::int16_t broken_series = 2;

// A storm header's fields as read, kept as one array that the fast lane
// fills in place (a copy of fields just stored one by one would wait for the
// stores to land).
struct StormHeader {
  std::array<std::int16_t, 6> fields{};  // year, month, day, hour, values count, duration
  std::int16_t year() const { return fields[0]; }
  std::int16_t month() const { return fields[1]; }
  std::int16_t day() const { return fields[2]; }
  std::int16_t hour() const { return fields[3]; }
  std::int16_t values_count() const { return fields[4]; }
  std::int16_t duration() const { return fields[5]; }
};

// A conversion's state, local to its call.
class StormConversion {
 public:
  explicit StormConversion(ReaderContext& context)
      : context_(context), input_(context.input_unit), trace_flag_(context.trace_flag), days_(context.days) {}

  void run() {
    series_.fill(0);
    last_showable_day_ = day_number(9999, 12, 31);
    // The title line is read without a status, like every read the format
    // does not expect to fail: a file without even a title line ends the
    // program with the run-time error of the read (F6501).
    input_.read_free_form({});

    for (;;) {
      const IoStatus status = read_storm_header();
      if (status < 0) break;  // end of file
      if (status > 0) stop_with_conversion_error(context_.notes, bad_storm_header, input_.unit(), "storm header is not readable");
      if (header_date_matters()) header_day_ = day_number(header_.year(), header_.month(), header_.day());
      if (trace_flag_ > 0) trace_storm_header();

      if (day_in_progress_ == 0) {
        if (carries_nothing_before_placing()) continue;
        if (!can_place_series())
          stop_with_conversion_error(context_.notes, bad_storm_header, input_.unit(),
                                     "the first storm header has no valid date or hour");
        place_series();
      } else {
        warn_if_out_of_sync();
      }
      refuse_overlong_storm();
      read_storm_values();
      place_storm_hours();
    }
    deliver_day_in_progress();
  }

 private:
  // A plain header through the fast lane, any other through the general read.
  IoStatus read_storm_header() {
    std::array<std::int16_t, 6>& f = header_.fields;
    if (input_.read_plain_integer_fields(storm_header_fields, f)) return io_status::done;
    return input_.read_fields(storm_header_layout, {f[0], f[1], f[2], f[3], f[4], f[5]}, with_status);
  }

  // A header's date is looked at only before the series is placed, in the
  // trace, and by the out-of-sync check, which a header with the year field 00
  // never fails: the day number of the common header is not worked out.
  bool header_date_matters() const { return day_in_progress_ == 0 || trace_flag_ > 0 || header_.year() > 0; }

  void trace_storm_header() {
    const std::array<std::int16_t, 6>& f = header_.fields;
    write_free_form(console, {f[0], f[1], f[2], f[3], f[4], f[5]});
    const DateText header_text = context_.date_text_of(header_day_);
    write_free_form(console, {header_day_, header_text});
  }

  // Before the series is placed, an undated header without hours (a blank
  // line, for one) carries nothing and is skipped.
  bool carries_nothing_before_placing() const { return header_day_ <= 0 && header_.duration() <= 0; }

  bool can_place_series() const {
    const std::int16_t hour = header_.hour();
    return header_day_ > 0 && hour >= 1 && hour <= hours_per_day;
  }

  void place_series() {
    day_in_progress_ = header_day_;
    hour_count_ = static_cast<std::int16_t>(header_.hour() - 1);
  }

  // A later header disagrees with the running position in both its date and
  // its hour; one with the year field 00 never does.
  bool out_of_sync() const {
    return header_.year() > 0 && header_.hour() != hour_count_ && header_day_ != day_in_progress_;
  }

  // Warns of a header out of sync. The storm is placed at the running
  // position all the same.
  void warn_if_out_of_sync() {
    if (!out_of_sync()) return;
    write_free_form(console, {"dates out of sync:"});
    const DateText header_text = context_.date_text_of(header_day_);
    write_free_form(console, {header_text, header_.hour()});
    const DateText running_text = context_.date_text_of(day_in_progress_);
    write_free_form(console, {running_text, hour_count_});
    report_warning(context_.notes, WarningKind::dates_out_of_sync, input_.unit(), header_day_,
                   "dates out of sync: the storm header gives " + std::string(header_text.data(), header_text.size()) +
                       " hour " + std::to_string(header_.hour()) + ", the series stands at " +
                       std::string(running_text.data(), running_text.size()) + " hour " +
                       std::to_string(hour_count_));
  }

  void refuse_overlong_storm() {
    if (header_.duration() <= longest_storm) return;
    write_free_form(console, {"Storm Duration too Long: ", header_.duration()});
    stop_conversion(context_.notes, input_.unit(), "storm duration too long: more than 5000 hours");
  }

  std::size_t storm_duration() const { return static_cast<std::size_t>(std::max<std::int16_t>(header_.duration(), 0)); }

  // Reads the whole storm before any of it is placed, into the series right
  // after the hours of the day in progress already filled. Hours beyond the
  // values count are dry, and so is a value record that gives no value (a
  // lone comma or a slash): every slot is cleared before its record is read
  // (the slots the lane fills are cleared by the values it gives them). The
  // plain value records in a row go through the fast lane; the record where
  // they stop, through the general read.
  void read_storm_values() {
    const std::size_t duration = storm_duration();
    const auto reads = std::min(static_cast<std::size_t>(std::max<std::int16_t>(header_.values_count(), 0)), duration);
    const std::span<std::int32_t> slots =
        std::span(series_).subspan(static_cast<std::size_t>(hour_count_), duration);
    std::size_t i = input_.read_plain_integer_records(slots.first(reads));
    clear_slots_from(static_cast<std::size_t>(hour_count_) + i, static_cast<std::size_t>(hour_count_) + duration);
    while (i < reads) {
      const IoStatus status = input_.read_free_form({slots[i]}, with_status);
      if (status == io_status::end_of_file)
        stop_with_conversion_error(context_.notes, broken_series, input_.unit(), "the file ends inside a storm");
      if (status != io_status::done)
        stop_with_conversion_error(context_.notes, broken_series, input_.unit(), "storm value record is not a number");
      ++i;
      i += input_.read_plain_integer_records(slots.subspan(i, reads - i));
    }
  }

  // Clears the series' slots from `first` up to `end`, not included: the
  // first clear_block of them at once, whatever their count, so the count
  // costs no branch (a loop that ran as many times as the dry hours came
  // mispredicted its end storm after storm); the rest, if any, clear_block
  // at a time. Up to clear_block - 1 slots after `end` are cleared too; they
  // are beyond the day in progress and the storm being placed, so they hold
  // nothing yet.
  void clear_slots_from(std::size_t first, std::size_t end) {
    static constexpr std::array<std::int32_t, clear_block> zeros{};
    std::memcpy(series_.data() + first, zeros.data(), sizeof zeros);
    for (std::size_t k = first + clear_block; k < end; k += clear_block)
      std::memcpy(series_.data() + k, zeros.data(), sizeof zeros);
  }

  void deliver_day(std::size_t first_hour) {
    days_.deliver(day_in_progress_, HourValues(series_.data() + first_hour, day_slots));
  }
  void deliver_day_in_progress() { deliver_day(0); }

  // A day after 31 December 9999 has no date text.
  void begin_next_day() {
    if (day_in_progress_ >= last_showable_day_)
      stop_with_conversion_error(context_.notes, broken_series, input_.unit(), "the series runs past 31 December 9999");
    ++day_in_progress_;
  }

  // The storm's hours, read in place behind the day in progress, fill it and
  // the days after it: each full day goes out in turn, and the hours of the
  // last day begun move to the front, the rest of that day dry.
  void place_storm_hours() {
    const std::size_t hours = static_cast<std::size_t>(hour_count_) + storm_duration();
    const std::size_t full_days = hours / day_slots;
    for (std::size_t d = 0; d < full_days; ++d) {
      deliver_day(d * day_slots);
      begin_next_day();
    }
    const std::size_t rest = hours % day_slots;
    if (full_days > 0) {
      // A whole day's slots move (the series has room for them behind any
      // storm), then those after the rest are cleared.
      std::memcpy(series_.data(), series_.data() + full_days * day_slots, day_slots * sizeof(std::int32_t));
      clear_slots_from(rest, day_slots);
    }
    hour_count_ = static_cast<std::int16_t>(rest);
  }

  ReaderContext& context_;
  RecordReader input_;
  std::int16_t trace_flag_;
  DayDelivery& days_;
  StormHeader header_{};
  std::int32_t header_day_ = 0;
  std::int32_t day_in_progress_ = 0;  // 0 until a header has placed the series
  std::int16_t hour_count_ = 0;       // hours of the day in progress already filled
  std::int32_t last_showable_day_ = 0;
  // The day in progress: its hours filled so far, the rest 0 (kept so
  // between storms); behind them, while a storm is read and placed, its hours.
  std::array<std::int32_t, day_slots + longest_storm + slack_slots> series_;
};

}  // namespace

void storm_reader(ReaderContext& context) {
  StormConversion(context).run();
}

}  // namespace precipconv
