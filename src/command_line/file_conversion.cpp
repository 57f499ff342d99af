#include "record_io/owned_descriptor.h"
#include "command_line/file_conversion.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <utility>

#include "command_line/input_reading.h"
#include "command_line/format_detection.h"
#include "command_line/input_change.h"
#include "command_line/io_failure.h"
#include "command_line/name_quoting.h"
#include "command_line/options.h"
#include "command_line/output_links.h"
#include "command_line/picture_output.h"
#include "csv_output/csv_day_writer.h"
#if PRECIPCONV_HAVE_NETCDF
#include "netcdf_output/netcdf_day_writer.h"
#endif

namespace precipconv {

namespace {

bool is_standard_stream(const std::string& name) { return name == standard_stream_name; }

#if PRECIPCONV_HAVE_NETCDF
// What a NetCDF file says of its station and input.
StationAttributes station_attributes(const FileJob& job, const InputFormat& format) {
  StationAttributes attributes;
  attributes.description = job.description;
  attributes.input_file = is_standard_stream(job.input) ? "standard input" : job.input;
  attributes.input_format = std::string(format.name);
  attributes.input_format_text = std::string(format.title);
  if (is_standard_stream(job.input)) attributes.station_id = "standard input";
  return attributes;
}
#endif

// The format whose days come with a stated total.
constexpr std::int16_t earthinfo_format_number = 2;

// The name of a file in the conversion's own reports ("READ(name)").
std::string unit_name(const std::string& name, const char* standard_name) {
  return is_standard_stream(name) ? standard_name : quoted_name(name);
}

// Hands the conversion's news to the message sink and the progress line.
class FileListener final : public ConversionListener {
 public:
  FileListener(const std::string& input, MessageSink& sink, ProgressLine* progress, WarningCounts& warnings,
               bool all_warnings)
      : input_(input), sink_(sink), progress_(progress), warnings_(warnings), all_warnings_(all_warnings) {}

  void warning(WarningKind kind, std::int64_t line, std::int32_t /*day*/, std::string_view text) override {
    if (warnings_.count(kind, all_warnings_)) sink_.warning(input_, line, text);
  }
  void trace_line(std::string_view text) override { sink_.trace(input_, text); }
  void day_counted(const Day& day) override {
    if (progress_ != nullptr) progress_->note_day(day.number);
  }

 private:
  const std::string& input_;
  MessageSink& sink_;
  ProgressLine* progress_;
  WarningCounts& warnings_;
  bool all_warnings_;
};

// Shows how far the conversion has read the input on the progress line, for
// as long as it lives.
class ProgressWatch {
 public:
  ProgressWatch(ProgressLine* progress, int fd) : progress_(progress) {
    if (progress_ == nullptr) return;
    struct stat status {};
    const bool sized = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    watch_ = progress_->watch_input(fd, sized ? static_cast<std::uint64_t>(status.st_size) : 0);
  }
  ~ProgressWatch() {
    if (progress_ != nullptr) progress_->unwatch_input(watch_);
  }
  ProgressWatch(const ProgressWatch&) = delete;
  ProgressWatch& operator=(const ProgressWatch&) = delete;

 private:
  ProgressLine* progress_;
  int watch_ = 0;
};

PictureHeading heading_of(const FileJob& job, const FileSettings& settings, const FileResult& result) {
  PictureHeading heading;
  if (settings.units_given) heading.units = settings.units;
  heading.description = job.description;
  heading.input_name = is_standard_stream(job.input) ? "standard input" : job.input;
  heading.format_type = result.format_type;
  heading.counts = result.conversion.counts;
  heading.days_missing = result.conversion.days_missing;
  return heading;
}

StandardDescriptors standard_descriptors(const FileSettings& settings) {
  return {settings.standard_input_fd, settings.standard_output_fd, settings.standard_error_fd};
}

// The copy can be closed without closing the caller's stream, but both share one file position. It
// isn't inherited by a program started with exec.
int duplicate(int fd) { return ::fcntl(fd, F_DUPFD_CLOEXEC, 0); }

// The input open for reading; -1 with `reason` set otherwise.
int open_input(const std::string& input, int standard_input_fd, std::string& reason) {
  const int fd = is_standard_stream(input) ? duplicate(standard_input_fd) : ::open(input.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    reason = "cannot open: " + error_text(errno);
    return -1;
  }
  struct stat status {};
  // Opening a folder for reading succeeds, and only a later read would fail, so it is caught here
  // with a clearer reason.
  if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
    ::close(fd);
    reason = "is a folder, not a file";
    return -1;
  }
  return fd;
}

// How many warnings of each kind were counted and not shown.
void report_hidden_warnings(const WarningCounts& warnings, MessageSink& sink, const std::string& input) {
  for (const WarningKind kind : warning_kinds)
    if (const std::uint64_t hidden = warnings.hidden(kind); hidden > 0)
      sink.warning(input, 0, hidden_warnings_text(kind, hidden));
}

// An output (and its picture, when one is asked for) that exists and is not
// older than its input: a rerun keeps it (--skip-existing).
bool up_to_date(const FileJob& job) {
  if (is_standard_stream(job.input) || is_standard_stream(job.output)) return false;
  struct stat input {};
  if (::stat(job.input.c_str(), &input) != 0) return false;
  const auto not_older = [&input](const std::string& name) {
    struct stat output {};
    if (::stat(name.c_str(), &output) != 0 || !S_ISREG(output.st_mode)) return false;
    if (output.st_mtim.tv_sec != input.st_mtim.tv_sec) return output.st_mtim.tv_sec > input.st_mtim.tv_sec;
    return output.st_mtim.tv_nsec >= input.st_mtim.tv_nsec;
  };
  return not_older(job.output) && (job.picture.empty() || not_older(job.picture));
}

// A file that --no-clobber keeps; a name that stands for a descriptor is a
// stream, never replaced.
bool output_exists(const std::string& output) {
  if (descriptor_of_name(output)) return false;
  struct stat status {};
  return ::lstat(output.c_str(), &status) == 0;
}

// Reports the reason and returns the result marked as failed, so that a caller can do both in one
// return statement. The reason is moved only after the sink has used it.
FileResult failed(FileResult result, MessageSink& sink, const std::string& file, std::string reason) {
  sink.error(file, 0, reason);
  result.outcome = FileOutcome::failed;
  result.reason = std::move(reason);
  return result;
}

template <class Output>
bool commit_one(Output& output, const std::string& name, bool no_clobber, MessageSink& sink, std::string& reason) {
  if (output.commit(no_clobber, reason)) return true;
  sink.error(name, 0, reason);
  return false;
}

// The output and its picture go in place both or neither: all that can fail
// for want of room or rights is done for both first; should the picture's
// rename fail after the output's, the file the output replaced is put back.
bool commit_both(SafeOutput& output, PictureOutput& picture, const FileJob& job, bool no_clobber,
                 MessageSink& sink, std::string& reason) {
  const auto fail = [&](const std::string& name) {
    sink.error(name, 0, reason);
    return false;
  };
  if (!output.prepare_commit(no_clobber, reason)) {
    picture.discard();
    return fail(job.output);
  }
  if (!picture.prepare_commit(no_clobber, reason)) {
    output.discard();
    return fail(job.picture);
  }
  if (!output.keep_replaced(reason)) {
    output.discard();
    picture.discard();
    return fail(job.output);
  }
  if (!output.finish_commit(no_clobber, reason)) {
    output.drop_replaced();
    picture.discard();
    return fail(job.output);
  }
  if (!picture.finish_commit(no_clobber, reason)) {
    output.undo_commit();
    return fail(job.picture);
  }
  output.drop_replaced();
  return true;
}

// What the reader saw: ", at column N of 'TEXT'", the text cut to a window
// around the column ("..." where it is cut), bytes that do not print as '?'.
std::string offending_text(std::string_view record, std::int32_t column) {
  constexpr std::size_t before = 30;
  constexpr std::size_t shown = 60;
  const std::size_t at = column > 0 ? static_cast<std::size_t>(column - 1) : 0;
  const std::size_t start = at > before ? at - before : 0;
  std::string text = start > 0 ? "..." : "";
  for (const char c : record.substr(start, shown)) {
    const auto byte = static_cast<unsigned char>(c);
    text += byte >= 0x20 && byte < 0x7f ? c : '?';
  }
  if (start + shown < record.size()) text += "...";
  const std::string place = column > 0 ? ", at column " + std::to_string(column) + " of '" : ", in '";
  return place + text + "'";
}

// The message of a conversion that did not convert, with the reader's code
// and what it saw.
std::string conversion_reason(const ConversionOutcome& outcome) {
  std::string reason = outcome.reason;
  if (outcome.result == ConversionResult::conversion_error && outcome.error_code != 0)
    reason = "conversion error " + std::to_string(outcome.error_code) + ": " + reason;
  if (outcome.result == ConversionResult::conversion_error && !outcome.record_text.empty())
    reason += offending_text(outcome.record_text, outcome.column);
  return reason;
}

}  // namespace

FileResult convert_file(const FileJob& job, const FileSettings& settings, TemporaryFiles& temporaries,
                        MessageSink& sink, ProgressLine* progress) {
  FileResult result;
  result.input = job.input;
  result.output = job.output;
  std::string reason;
  if (settings.skip_existing && up_to_date(job)) {
    result.outcome = FileOutcome::skipped;
    result.reason = job.output + " is not older than its input";
    return result;
  }
  OwnedDescriptor input(open_input(job.input, settings.standard_input_fd, reason));
  if (input.get() < 0) return failed(std::move(result), sink, job.input, reason);
  const ProgressWatch watch(progress, input.get());
  InputReading reading(input.get());
  if (!reading.start(settings.format_type != 0, reason)) return failed(std::move(result), sink, job.input, reason);
  result.format_type = settings.format_type != 0 ? settings.format_type : reading.detected_format(reason);
  if (result.format_type == 0) return failed(std::move(result), sink, job.input, reason);

  const bool to_standard_output = is_standard_stream(job.output);
  if (!to_standard_output && settings.no_clobber && output_exists(job.output))
    return failed(std::move(result), sink, job.output, "exists; not replaced (--no-clobber)");
  std::optional<SafeOutput> safe;
  int output_fd = -1;
  if (to_standard_output) {
    output_fd = duplicate(settings.standard_output_fd);
    if (output_fd < 0) return failed(std::move(result), sink, job.output, "cannot write: " + error_text(errno));
  } else {
    safe.emplace(temporaries, job.output, standard_descriptors(settings));
    if (!safe->open(reason)) return failed(std::move(result), sink, job.output, reason);
    output_fd = safe->descriptor_for_writer();
    if (output_fd < 0) return failed(std::move(result), sink, job.output, "cannot write: " + error_text(errno));
  }

  std::optional<PictureOutput> picture;
  if (!job.picture.empty()) {
    if (settings.no_clobber && output_exists(job.picture))
      return failed(std::move(result), sink, job.picture, "exists; not replaced (--no-clobber)");
    picture.emplace(temporaries, job.picture, standard_descriptors(settings));
  }
  const InputSnapshot input_at_open(input.get(), is_standard_stream(job.input) ? std::string() : job.input);
  FileListener listener(job.input, sink, progress, result.warnings, settings.verbose);
  const OwnedDescriptor output(output_fd);
  DescriptorSink output_stream(output.get());
  ConversionRequest request;
  request.format = find_input_format(result.format_type);
  request.input = &reading.source_for_conversion();
  request.input_name = unit_name(job.input, "standard input");
  std::optional<CsvDayWriter> csv;
#if PRECIPCONV_HAVE_NETCDF
  std::optional<NetcdfDayWriter> netcdf;
#endif
  switch (settings.output_format) {
    case OutputFormat::csv:
      csv.emplace(output_stream, settings.units, request.format->number == earthinfo_format_number);
      request.sinks.push_back(&*csv);
      break;
#if PRECIPCONV_HAVE_NETCDF
    case OutputFormat::netcdf:
      netcdf.emplace(output_stream, settings.units, station_attributes(job, *request.format));
      request.sinks.push_back(&*netcdf);
      break;
#endif
    default: request.output = &output_stream; break;
  }
  request.output_name = unit_name(job.output, "standard output");
  request.description = job.description;
  request.trace = settings.trace;
  request.listener = &listener;
  if (picture) request.sinks.push_back(&*picture);
  result.conversion = convert(request, EngineSettings{settings.fast_lanes, {}});
  result.conversion_ran = true;
  report_hidden_warnings(result.warnings, sink, job.input);
  // A stream that failed ended the conversion's input early: that, not what
  // the conversion made of the cut input, is the reason.
  if (std::string read_failure = reading.finish(); !read_failure.empty())
    return failed(std::move(result), sink, job.input, "cannot read: " + read_failure);

  // An input that changed while it was read explains any failure that
  // follows from it, and is one itself.
  if (std::string change = input_at_open.change(result.conversion.input_bytes); !change.empty())
    return failed(std::move(result), sink, job.input, std::move(change));
  // A failed read or write that the conversion reports in its own terms
  // (as a data error, or as a run-time error number) with the system's reason.
  if (const int error = input_at_open.failed_read(); error != 0)
    return failed(std::move(result), sink, job.input, "cannot read: " + error_text(error));
  if (result.conversion.result == ConversionResult::runtime_error) {
    const int error = safe ? safe->failed_write() : write_failure(settings.standard_output_fd, false);
    if (error != 0) return failed(std::move(result), sink, job.output, "cannot write: " + error_text(error));
  }
  if (result.conversion.result != ConversionResult::converted) {
    result.outcome = result.conversion.result == ConversionResult::conversion_error ? FileOutcome::conversion_error
                                                                                     : FileOutcome::failed;
    result.reason = conversion_reason(result.conversion);
    sink.error(job.input, result.conversion.line, result.reason);
    return result;  // the temporary file goes with `safe`
  }
  // The picture is written before the output is renamed, so that a picture
  // that cannot be written leaves the old output too.
  if (picture && !picture->write(heading_of(job, settings, result), reason))
    return failed(std::move(result), sink, job.picture, reason);
  const bool committed = safe && picture ? commit_both(*safe, *picture, job, settings.no_clobber, sink, reason)
                         : safe         ? commit_one(*safe, job.output, settings.no_clobber, sink, reason)
                         : picture      ? commit_one(*picture, job.picture, settings.no_clobber, sink, reason)
                                        : true;
  if (!committed) {
    result.outcome = FileOutcome::failed;
    result.reason = std::move(reason);
    return result;
  }
  result.outcome = FileOutcome::converted;
  return result;
}

}  // namespace precipconv
