#include "command_line/command_line.h"

#include <fcntl.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "command_line/file_conversion.h"
#include "command_line/interrupt_cleanup.h"
#include "command_line/job_pool.h"
#include "command_line/messages.h"
#include "command_line/options.h"
#include "command_line/output_links.h"
#include "command_line/output_naming.h"
#include "command_line/progress_line.h"
#include "command_line/safe_output.h"
#include "command_line/stale_temporaries.h"
#include "command_line/summary.h"

namespace precipconv {

namespace {

constexpr int exit_converted = 0;
constexpr int exit_failed = 1;
constexpr int exit_usage = 2;

int report_usage_error(const CommandLineStreams& streams, const std::string& error) {
  wrote_every_byte(streams.error_fd,
            "precipconv: " + error + "\nTry 'precipconv --help' for more information.\n");
  return exit_usage;
}

unsigned wanted_workers(const CommandLineOptions& options) {
  if (options.jobs != 0) return options.jobs;
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : std::min(cores, max_jobs);
}

// The descriptors one conversion holds open at most: the input and a copy of
// it, the output, the writer's copy, its folder and its lock; as many again
// for a picture. Some are kept for the run's own (the standard ones, the
// progress line, a folder being read).
constexpr rlim_t descriptors_per_job = 6;
constexpr rlim_t descriptors_of_the_run = 24;

// As many conversions at once as the open-file limit allows: the soft limit
// is raised towards the hard one when the jobs need it, and the jobs are
// fitted to what it gives, with a warning when that is fewer than asked for.
unsigned worker_count(const CommandLineOptions& options, std::size_t files, MessageSink& sink) {
  const auto wanted = static_cast<unsigned>(std::clamp<std::size_t>(files, 1, wanted_workers(options)));
  const rlim_t per_job = descriptors_per_job * (options.plot ? 2 : 1);
  const rlim_t needed = descriptors_of_the_run + per_job * wanted;
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= needed)
    return wanted;
  const rlimit raised{limit.rlim_max == RLIM_INFINITY ? needed : std::min(needed, limit.rlim_max), limit.rlim_max};
  if (raised.rlim_cur > limit.rlim_cur && ::setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  if (limit.rlim_cur >= needed) return wanted;
  const rlim_t room = limit.rlim_cur > descriptors_of_the_run ? limit.rlim_cur - descriptors_of_the_run : 0;
  const auto fitted = static_cast<unsigned>(std::max<rlim_t>(1, room / per_job));
  if (options.jobs != 0)
    sink.write_line(sink.error_fd(), "precipconv: warning: --jobs " + std::to_string(wanted) + " lowered to " +
                                         std::to_string(fitted) + " by the limit of " +
                                         std::to_string(limit.rlim_cur) + " open files (ulimit -n)\n");
  return fitted;
}

// Keeps the order of the inputs, so that a job's index is also its input's index.
std::vector<FileJob> jobs_of(const CommandLineOptions& options) {
  std::vector<FileJob> jobs;
  jobs.reserve(options.inputs.size());
  for (const std::string& input : options.inputs) {
    FileJob job;
    job.input = input;
    job.output = output_name_for(input, options);
    // The picture's name is derived from the output's name, so job.output must be set first.
    // Without a plot it stays empty, which later code reads as no picture.
    if (options.plot) job.picture = picture_name_for(job.output, options);
    job.description = description_line(options.description ? *options.description : default_description(input));
    jobs.push_back(std::move(job));
  }
  return jobs;
}

// A name such as /dev/fd/5 stands for a descriptor the program was given.
// One that is not open now would, once the program opens files of its own,
// name one of those (the output's temporary file, an input): refused here,
// before anything is opened.
std::string unopened_descriptor_name(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    const std::optional<int> fd = descriptor_of_name(name);
    if (fd && ::fcntl(*fd, F_GETFD) == -1)
      return name + " names descriptor " + std::to_string(*fd) + ", which the program was not given";
  }
  return {};
}

std::string refusal_of(const std::vector<FileJob>& jobs) {
  std::vector<std::string> inputs;
  std::vector<PlannedOutput> outputs;
  std::vector<std::string> names;
  for (const FileJob& job : jobs) {
    outputs.push_back({job.output, inputs.size()});
    names.push_back(job.output);
    if (!job.picture.empty()) {
      outputs.push_back({job.picture, inputs.size()});
      names.push_back(job.picture);
    }
    inputs.push_back(job.input);
    names.push_back(job.input);
  }
  if (std::string refusal = unopened_descriptor_name(names); !refusal.empty()) return refusal;
  return check_outputs(inputs, outputs);
}

// A run that would read a standard input or write a standard output that
// was closed when the program started.
std::string closed_stream_refusal(const std::vector<FileJob>& jobs, const CommandLineStreams& streams) {
  for (const FileJob& job : jobs) {
    if (streams.input_closed && (job.input == standard_stream_name || descriptor_of_name(job.input) == 0))
      return "standard input is closed; nothing to read from " + job.input;
    const bool to_output = job.output == standard_stream_name || descriptor_of_name(job.output) == 1 ||
                           descriptor_of_name(job.picture) == 1;
    if (streams.output_closed && to_output) return "standard output is closed; nothing can be written to it";
  }
  return {};
}

// The size of an input that is a regular file (a compressed one's compressed
// size: its read position counts those bytes).
std::optional<std::uint64_t> input_size(const std::string& input) {
  struct stat status {};
  if (input == standard_stream_name || ::stat(input.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
    return std::nullopt;
  return static_cast<std::uint64_t>(status.st_size);
}

// The sizes of all inputs; 0 when one of them has none.
std::uint64_t total_input_size(const std::vector<FileJob>& jobs) {
  std::uint64_t total = 0;
  for (const FileJob& job : jobs) {
    const std::optional<std::uint64_t> size = input_size(job.input);
    if (!size) return 0;
    total += *size;
  }
  return total;
}

std::vector<std::string> outputs_of(const std::vector<FileJob>& jobs) {
  std::vector<std::string> outputs;
  for (const FileJob& job : jobs) {
    if (job.output != standard_stream_name) outputs.push_back(job.output);
    if (!job.picture.empty()) outputs.push_back(job.picture);
  }
  return outputs;
}

// A file of the run that is standard output: -, /dev/stdout, /dev/fd/1, or
// the file or pipe that standard output is (a device such as /dev/null may be
// both without the summary being in the way).
bool is_standard_output(const std::string& name, const CommandLineStreams& streams) {
  if (name == standard_stream_name || descriptor_of_name(name) == 1) return true;
  struct stat file {};
  struct stat output {};
  return ::stat(name.c_str(), &file) == 0 && (S_ISREG(file.st_mode) || S_ISFIFO(file.st_mode)) &&
         ::fstat(streams.output_fd, &output) == 0 && file.st_dev == output.st_dev && file.st_ino == output.st_ino;
}

// The conversion of every file, each summary printed in the order of the inputs.
int convert_all(const CommandLineOptions& options, const std::vector<FileJob>& jobs,
                const CommandLineStreams& streams) {
  // The summary goes to standard error when standard output carries a daily
  // file or a picture.
  const bool output_to_standard_output = (options.output && is_standard_output(*options.output, streams)) ||
                                         (options.plot_file && is_standard_output(*options.plot_file, streams));
  const int summary_fd = output_to_standard_output ? streams.error_fd : streams.output_fd;
  FileSettings settings;
  settings.format_type = options.format_type;
  settings.trace = options.trace;
  settings.no_clobber = options.no_clobber;
  settings.standard_input_fd = streams.input_fd;
  settings.standard_output_fd = streams.output_fd;
  settings.standard_error_fd = streams.error_fd;
  settings.fast_lanes = streams.fast_lanes;
  settings.output_format = options.output_format;
  settings.units = options.units;
  settings.units_given = options.units_given;
  settings.verbose = options.verbose;
  settings.skip_existing = options.skip_existing;

  MessageSink sink(streams.error_fd);
  remove_stale_temporaries(outputs_of(jobs));
  TemporaryFiles temporaries(streams.unnamed_files);
  const InterruptCleanup cleanup(temporaries, [&sink] { sink.fall_silent(); });
  std::optional<ProgressLine> progress;
  if (streams.error_terminal && !options.quiet)
    progress.emplace(sink, streams.error_fd, jobs.size(), total_input_size(jobs));
  ProgressLine* progress_line = progress ? &*progress : nullptr;

  std::vector<FileResult> results(jobs.size());
  RunTally tally;
  bool all_converted = true;
  bool summaries_written = true;
  run_jobs(
      jobs.size(), worker_count(options, jobs.size(), sink),
      [&](std::size_t i) {
        results[i] = convert_file(jobs[i], settings, temporaries, sink, progress_line);
        if (progress_line != nullptr)
          progress_line->note_file_done(input_size(jobs[i].input).value_or(results[i].conversion.input_bytes));
      },
      [&](std::size_t i) {
        tally.add(results[i]);
        if (results[i].outcome != FileOutcome::converted && results[i].outcome != FileOutcome::skipped)
          all_converted = false;
        // -q silences the lines for people; the JSON lines are for programs.
        if (!options.quiet || options.summary == SummaryFormat::json) {
          const std::string line = options.summary == SummaryFormat::json ? summary_json_line(results[i])
                                                                          : summary_text_line(results[i]);
          if (!sink.write_line(summary_fd, line)) summaries_written = false;
        }
        results[i] = FileResult{};  // done with: free its texts
      });
  progress.reset();
  if (!options.quiet && options.summary == SummaryFormat::text && jobs.size() > 1 &&
      !sink.write_line(summary_fd, tally_text_line(tally)))
    summaries_written = false;
  if (!summaries_written) sink.error(output_to_standard_output ? "standard error" : "standard output", 0,
                                     "cannot write the summary");
  return all_converted && summaries_written ? exit_converted : exit_failed;
}

// The folder of --output-dir, with its parents, made before any conversion so
// that a folder that cannot be made fails the run once, not every file.
bool make_output_folder(const CommandLineOptions& options, const CommandLineStreams& streams) {
  if (!options.output_dir) return true;
  std::error_code error;
  std::filesystem::create_directories(*options.output_dir, error);
  if (!error) return true;
  wrote_every_byte(streams.error_fd, message_line(*options.output_dir, 0, "cannot make the output folder: " + error.message()));
  return false;
}

}  // namespace

CommandLineStreams standard_command_line_streams() {
  CommandLineStreams streams;
  streams.error_terminal = is_smart_terminal(streams.error_fd);
  return streams;
}

int run_command_line(int argc, char** argv, const CommandLineStreams& streams) {
  const ParsedCommandLine parsed = parse_command_line(argc, argv);
  switch (parsed.action) {
    case CommandLineAction::usage_error: return report_usage_error(streams, parsed.error);
    case CommandLineAction::show_help:
      return wrote_every_byte(streams.output_fd, help_text()) ? exit_converted : exit_failed;
    case CommandLineAction::show_version:
      return wrote_every_byte(streams.output_fd, version_text()) ? exit_converted : exit_failed;
    case CommandLineAction::convert: break;
  }
  const std::vector<FileJob> jobs = jobs_of(parsed.options);
  if (const std::string refusal = refusal_of(jobs); !refusal.empty()) return report_usage_error(streams, refusal);
  if (const std::string refusal = closed_stream_refusal(jobs, streams); !refusal.empty())
    return report_usage_error(streams, refusal);
  if (!make_output_folder(parsed.options, streams)) return exit_failed;
  return convert_all(parsed.options, jobs, streams);
}

}  // namespace precipconv
