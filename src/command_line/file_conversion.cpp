#include "command_line/file_conversion.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <optional>
#include <utility>

#include "command_line/format_detection.h"
#include "command_line/input_change.h"
#include "command_line/io_failure.h"
#include "command_line/name_quoting.h"
#include "command_line/options.h"
#include "command_line/output_links.h"
#include "command_line/picture_output.h"

namespace precipconv {

namespace {

bool is_standard_stream(const std::string& name) { return name == standard_stream_name; }

// The name of a file in the conversion's own reports ("READ(name)").
std::string unit_name(const std::string& name, const char* standard_name) {
  return is_standard_stream(name) ? standard_name : quoted_name(name);
}

// Hands the conversion's news to the sink, the progress line and the picture.
class FileListener final : public ConversionListener {
 public:
  FileListener(const std::string& input, MessageSink& sink, ProgressLine* progress, PictureOutput* picture)
      : input_(input), sink_(sink), progress_(progress), picture_(picture) {}

  void warning(WarningKind kind, std::int64_t line, std::int32_t day, std::string_view text) override {
    sink_.warning(input_, line, text);
    if (picture_ != nullptr) picture_->warning(kind, day);
  }
  void trace_line(std::string_view text) override { sink_.trace(input_, text); }
  void day_counted(std::int32_t day, float total) override {
    if (progress_ != nullptr) progress_->note_day(day);
    if (picture_ != nullptr) picture_->day_counted(day, total);
  }

 private:
  const std::string& input_;
  MessageSink& sink_;
  ProgressLine* progress_;
  PictureOutput* picture_;
};

// Closes a descriptor that was not handed on.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

PictureHeading heading_of(const FileJob& job, const FileResult& result) {
  PictureHeading heading;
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

int duplicate(int fd) { return ::fcntl(fd, F_DUPFD_CLOEXEC, 0); }

// The input open for reading; -1 with `reason` set otherwise.
int open_input(const std::string& input, int standard_input_fd, std::string& reason) {
  const int fd = is_standard_stream(input) ? duplicate(standard_input_fd) : ::open(input.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    reason = "cannot open: " + error_text(errno);
    return -1;
  }
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
    ::close(fd);
    reason = "is a folder, not a file";
    return -1;
  }
  return fd;
}

// The format told from the first bytes, read without moving the input's
// position; 0 with `reason` set when it cannot be told.
std::int16_t format_of(int fd, std::string& reason) {
  std::array<char, format_sample_size> sample{};
  const off_t position = ::lseek(fd, 0, SEEK_CUR);
  std::size_t size = 0;
  while (position >= 0 && size < sample.size()) {
    const ssize_t got = ::pread(fd, sample.data() + size, sample.size() - size, position + static_cast<off_t>(size));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    size += static_cast<std::size_t>(got);
  }
  if (position < 0) {
    reason = "cannot tell the format of a stream that cannot be read twice; give --type 1, 2 or 3";
    return 0;
  }
  const std::int16_t type = detect_format(std::string_view(sample.data(), size), size < sample.size());
  if (type == 0) reason = "cannot tell the format from the first lines; give --type 1, 2 or 3";
  return type;
}

// A file that --no-clobber keeps; a name that stands for a descriptor is a
// stream, never replaced.
bool output_exists(const std::string& output) {
  if (descriptor_of_name(output)) return false;
  struct stat status {};
  return ::lstat(output.c_str(), &status) == 0;
}

FileResult failed(FileResult result, MessageSink& sink, const std::string& file, std::string reason) {
  sink.error(file, 0, reason);
  result.outcome = FileOutcome::failed;
  result.reason = std::move(reason);
  return result;
}

// The message of a conversion that did not convert, with the reader's code.
std::string conversion_reason(const ConversionOutcome& outcome) {
  if (outcome.result == ConversionResult::conversion_error && outcome.error_code != 0)
    return "conversion error " + std::to_string(outcome.error_code) + ": " + outcome.reason;
  return outcome.reason;
}

}  // namespace

FileResult convert_file(const FileJob& job, const FileSettings& settings, TemporaryFiles& temporaries,
                        MessageSink& sink, ProgressLine* progress) {
  FileResult result;
  result.input = job.input;
  result.output = job.output;
  std::string reason;
  Descriptor input(open_input(job.input, settings.standard_input_fd, reason));
  if (input.get() < 0) return failed(std::move(result), sink, job.input, reason);
  result.format_type = settings.format_type != 0 ? settings.format_type : format_of(input.get(), reason);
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
  FileListener listener(job.input, sink, progress, picture ? &*picture : nullptr);
  ConversionRequest request;
  request.format_type = result.format_type;
  request.input_fd = input.release();
  request.input_name = unit_name(job.input, "standard input");
  request.output_name = unit_name(job.output, "standard output");
  request.output_fd = output_fd;
  request.description = job.description;
  request.trace = settings.trace;
  request.fast_lanes = settings.fast_lanes;
  request.listener = &listener;
  result.conversion = convert(request);
  result.conversion_ran = true;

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
  if (picture && !picture->write(heading_of(job, result), reason))
    return failed(std::move(result), sink, job.picture, reason);
  if (safe && !safe->commit(settings.no_clobber, reason)) return failed(std::move(result), sink, job.output, reason);
  if (picture && !picture->commit(settings.no_clobber, reason))
    return failed(std::move(result), sink, job.picture, reason);
  result.outcome = FileOutcome::converted;
  return result;
}

}  // namespace precipconv
