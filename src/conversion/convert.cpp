/*
 * Carries one conversion from the request's byte streams to a filled outcome. convert() builds a
 * session, attaches the streams as units, lets run_conversion read and deliver the days, and turns
 * what stopped it into result fields. The bridge between them passes console records, days and
 * warnings on to the caller. Failures are noted in a fixed order: exceptions of the run, then the
 * close, then the reader's own error. The later steps change the result only while it still says
 * converted, so the earliest noted failure keeps it.
 */
#include <algorithm>
#include <exception>
#include <string>
#include <system_error>
#include <vector>

#include "conversion/conversion_session.h"
#include "conversion/run_conversion.h"
#include "output/daily_writer.h"
#include "precipconv/conversion.h"
#include "record_io/program_end.h"
#include "record_io/unit.h"

namespace precipconv {

namespace {

// Both numbers belong to the session's record layer, not to the process, so conversions on other
// threads can use the same ones. Unit 0 makes run_conversion skip the description.
constexpr std::int16_t input_unit = 1;
constexpr std::int16_t output_unit = 2;
constexpr std::int16_t no_output_unit = 0;

// Hands the conversion's news to the caller's listeners: the console's
// records (to the listener as trace lines, when the trace was asked for), the
// counted days and the warnings.
class ListenerBridge final : public ConsoleListener, public ReaderListener, public DaySink {
 public:
  // The trace flag holds only together with a listener, so tell_trace_line can use listener_
  // without a null check.
  ListenerBridge(ConversionListener* listener, ConsoleListener* console, bool trace)
      : listener_(listener), console_(console), trace_(trace && listener != nullptr) {}

  // What takes the conversion's console records: the caller's console
  // listener itself, called straight, when no trace line is to be made of
  // them (the progress records of a long conversion are many).
  ConsoleListener& console_records() {
    if (console_ != nullptr && !trace_) return *console_;
    return *this;
  }

  void console_record(std::string_view head, std::string_view tail) override {
    if (console_ != nullptr) console_->console_record(head, tail);
    if (trace_) tell_trace_line(head, tail);
  }

  // Needs a listener: convert() puts the bridge among the sinks only when the request has one.
  void take_day(const Day& day) override { listener_->day_counted(day); }
  void take_missing(std::int32_t /*first*/, std::int32_t /*count*/) override {}

  void warning(WarningKind kind, std::int64_t line, std::int32_t day, std::string_view text) override {
    if (listener_ != nullptr) listener_->warning(kind, line, day, text);
  }

 private:
  // The record's text after its carriage control; an empty one is no line.
  void tell_trace_line(std::string_view head, std::string_view tail) {
    // The first character of the record is the carriage control, wherever it lies: in the head, or
    // in the tail when the head is empty. A head of " AB" with a tail of "CD" gives "ABCD"; a
    // record of one character or none gives no line.
    if (head.size() + tail.size() <= 1) return;
    if (tail.empty()) {
      listener_->trace_line(head.substr(1));
      return;
    }
    std::string line(head.empty() ? tail.substr(1) : head.substr(1));
    if (!head.empty()) line += tail;
    listener_->trace_line(line);
  }

  ConversionListener* listener_;
  ConsoleListener* console_;
  bool trace_;
};

// Filling with blanks first gives a short text its padding, and the minimum keeps a long one
// inside the array: 10 characters leave 54 blanks, and of 70 the last 6 are dropped.
DescriptionText description_text(std::string_view description) {
  DescriptionText text;
  text.fill(' ');
  std::copy_n(description.begin(), std::min(description.size(), text.size()), text.begin());
  return text;
}

// "run-time error F6501: READ(st.txt) - end of file encountered": the report
// on one line.
std::string one_line_report(IoStatus number, Operation operation, std::string_view unit_name) {
  std::string report = runtime_error_report(number, operation, unit_name);
  std::string line;
  for (const char c : report) {
    if (c == '\r') continue;
    // A line break becomes one blank, so "A\r\nB" gives "A B". At the start of the text, or after
    // a blank, it adds nothing, so breaks in a row leave no run of blanks.
    if (c == '\n') {
      if (!line.empty() && line.back() != ' ') line += ' ';
      continue;
    }
    line += c;
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

IoFailure io_failure(IoStatus number, Operation operation, std::string_view name) {
  return IoFailure{number, operation, std::string(name)};
}

// Overwrites the result without a look at it, which fits its callers: they run before any other
// failure has been noted.
void note_runtime_error(ConversionOutcome& outcome, IoStatus number, Operation operation, std::string_view name) {
  outcome.result = ConversionResult::runtime_error;
  outcome.reason = one_line_report(number, operation, name);
  outcome.io_failure = io_failure(number, operation, name);
}

// The close failure is kept in its own field in any case, but it becomes the result and reason
// only when nothing failed before it.
void note_close_failure(ConversionOutcome& outcome, IoStatus number, std::string_view name) {
  outcome.close_failure = io_failure(number, Operation::close, name);
  if (outcome.result != ConversionResult::converted) return;
  outcome.result = ConversionResult::runtime_error;
  outcome.reason = one_line_report(number, Operation::close, name);
}

// Attaches the input before the output and stops at the first failure. convert() closes all units
// even then, so an input already attached is not left behind. A request without an output succeeds
// with the input alone.
bool attach_both_units(const ConversionRequest& request, ConversionOutcome& outcome) {
  IoStatus status = attach_streams(input_unit, request.input, nullptr, request.input_name);
  if (status != io_status::done) {
    note_runtime_error(outcome, status, Operation::open, request.input_name);
    return false;
  }
  if (request.output == nullptr) return true;
  status = attach_streams(output_unit, nullptr, request.output, request.output_name);
  if (status != io_status::done) {
    note_runtime_error(outcome, status, Operation::open, request.output_name);
    return false;
  }
  return true;
}

// An end without a run-time error leaves the result as it is; the reader's error, taken after the
// close, can then explain the stop.
void take_end(const ProgramEnd& end, ConversionOutcome& outcome) {
  if (end.runtime_error) note_runtime_error(outcome, end.number, end.operation, end.unit_name);
}

// A sink that could not go on: its own reason, as a failed write.
void take_sink_failure(const std::exception& failure, ConversionOutcome& outcome) {
  if (outcome.result != ConversionResult::converted) return;
  outcome.result = ConversionResult::runtime_error;
  outcome.reason = failure.what();
}

// Takes the reader's note only if one was reported and no run-time error or failed close holds the
// result already. The record offset is set only when the reader gave one.
void take_reader_error(const ConversionError& error, ConversionOutcome& outcome) {
  if (!error.reported || outcome.result != ConversionResult::converted) return;
  outcome.result = ConversionResult::conversion_error;
  outcome.error_code = error.code;
  outcome.line = error.line;
  outcome.reason = error.reason;
  outcome.record_text = error.record;
  outcome.column = error.column;
  if (error.offset) outcome.record_offset = static_cast<std::int64_t>(*error.offset);
}

// The settings keep the bridge's address, so the bridge must outlive the session; convert()
// declares it first for that reason.
SessionSettings session_settings(ListenerBridge& bridge, const EngineSettings& engine, bool progress) {
  SessionSettings settings;
  settings.record_io.console.input_fd = -1;
  settings.record_io.console.error_fd = -1;
  settings.record_io.console.output_handler = &bridge.console_records();
  settings.record_io.console_unit = false;
  settings.record_io.buffers = engine.buffers;
  settings.record_io.fast_lanes = engine.fast_lanes;
  settings.output.console_reports = progress;
  settings.output.console_listener = &bridge.console_records();
  settings.reader_listener = &bridge;
  return settings;
}

// Must run before the reader starts, which works on these session values. Without a carried state
// the session keeps its initial ones.
void take_carried(const CarriedState* carried, ConversionSession& session) {
  if (carried == nullptr) return;
  session.readers.earthinfo_error_code = carried->earthinfo_error_code;
  session.output.retained_date = calendar_date(carried->retained_date);
}

// Runs after failed conversions too, so the next one goes on from where this one's state came to.
void hand_back_carried(const ConversionSession& session, CarriedState* carried) {
  if (carried == nullptr) return;
  carried->earthinfo_error_code = session.readers.earthinfo_error_code;
  carried->retained_date = public_date(session.output.retained_date);
}

// Returned before a session or unit exists, so there is nothing to close and the carried state
// stays untouched.
ConversionOutcome refused(std::string reason) {
  ConversionOutcome outcome;
  outcome.result = ConversionResult::conversion_error;
  outcome.reason = std::move(reason);
  return outcome;
}

}  // namespace

ConversionOutcome convert(const ConversionRequest& request, const EngineSettings& engine) {
  if (request.format == nullptr || request.format->reader == nullptr)
    return refused("the format type is not 1, 2 or 3");
  if (request.input == nullptr) return refused("no input to convert");

  ConversionOutcome outcome;
  ListenerBridge bridge(request.listener, request.console, request.trace);
  // Creating the session binds the record layer to this thread. The unit calls below take no
  // session argument, so it must exist before them.
  ConversionSession session(session_settings(bridge, engine, request.progress));
  take_carried(request.carried, session);

  DailyTextWriter writer(output_unit, session.output);
  std::vector<DaySink*> sinks;
  if (request.listener != nullptr) sinks.push_back(&bridge);
  sinks.insert(sinks.end(), request.sinks.begin(), request.sinks.end());
  DayDelivery days(request.output != nullptr ? &writer : nullptr, sinks);

  if (attach_both_units(request, outcome)) {
    try {
      run_conversion(session, input_unit, request.output != nullptr ? output_unit : no_output_unit, *request.format,
                     request.trace ? 1 : 0, description_text(request.description), days);
      // Reached only when run_conversion returns; an exception skips it, even one that leaves the
      // result at converted.
      outcome.whole_input = true;
    } catch (const ProgramEnd& end) {
      take_end(end, outcome);
    } catch (const std::exception& failure) {
      take_sink_failure(failure, outcome);
    }
  }
  // Read while the unit is still attached; the line, byte and record figures below come from this
  // copy after the close.
  const UnitPosition position = unit_position(input_unit);
  std::string failed_name;
  const IoStatus close_status = session.record_io.close_all_units(failed_name);
  if (close_status != io_status::done) note_close_failure(outcome, close_status, failed_name);
  take_reader_error(session.readers.error, outcome);
  hand_back_carried(session, request.carried);
  // For a run-time error the line is the count of input records reached, even when it was the
  // output that failed.
  if (outcome.result == ConversionResult::runtime_error) outcome.line = static_cast<std::int64_t>(position.record);

  outcome.counts = days.counts();
  outcome.days_missing = days_missing(outcome.counts);
  outcome.input_bytes = position.bytes;
  outcome.input_lines = position.record;
  return outcome;
}

}  // namespace precipconv
