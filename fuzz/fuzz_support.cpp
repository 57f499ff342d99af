/*
 * Runs the program or its command line inside the fuzzing process, then takes apart what it left
 * on the console and in the daily file, aborting at the first departure from the expected form.
 * The run functions refill one shared set of memory files, start the program on their descriptors
 * and copy the contents out, so runs must follow one another and not overlap. Several checks
 * return views into the texts they are given, which the caller must keep alive. The file helpers
 * act on the current directory, so enter_private_directory has to come first: remove_all_files
 * deletes what it finds there.
 */
#include "fuzz_support.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "command_line/command_line.h"
#include "dialogue/conversion_dialogue.h"
#include "output/calendar.h"

namespace precipconv::fuzzing {

namespace {

// Keeps control bytes in a report visible: a CR becomes \x0d. A backslash is doubled so that the
// text \x0d in the data cannot be mistaken for an escaped byte.
std::string escaped(std::string_view bytes) {
  std::string text;
  for (const char c : bytes) {
    // Without the cast a byte such as 0x80 could be a negative char, which would fail the range
    // test for the wrong reason and print with more than two hex digits.
    const auto u = static_cast<unsigned char>(c);
    if (c == '\\') {
      text += "\\\\";
    } else if (u >= 32 && u < 127) {
      text += c;
    } else {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02x", u);
      text += code;
    }
  }
  return text;
}

// An empty path means that no directory has been made yet. The static is constructed before the
// exit handler is registered, so it still exists when remove_private_directory runs.
std::filesystem::path& private_directory() {
  static std::filesystem::path path;
  return path;
}

void remove_private_directory() {
  // The overload with an error code does not throw on a file system error, which matters inside an
  // exit handler.
  std::error_code ignored;
  if (!private_directory().empty()) std::filesystem::remove_all(private_directory(), ignored);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// An integer as value_text writes a whole number: no blank, no leading zero,
// no "-0".
bool parse_integer(std::string_view token, std::int64_t& value) {
  const bool negative = !token.empty() && token.front() == '-';
  const std::string_view digits = negative ? token.substr(1) : token;
  // Rejects an empty token and a lone minus sign. At most 12 digits keeps the magnitude far inside
  // int64, so the loop cannot overflow.
  if (digits.empty() || digits.size() > 12) return false;
  // "0" passes and "007" fails. On a false return the caller's value is left as it was.
  if (digits.size() > 1 && digits.front() == '0') return false;
  if (negative && digits == "0") return false;
  std::int64_t magnitude = 0;
  for (const char c : digits) {
    if (!is_digit(c)) return false;
    magnitude = magnitude * 10 + (c - '0');
  }
  value = negative ? -magnitude : magnitude;
  return true;
}

std::int64_t month_length(std::int64_t year, std::int64_t month) {
  constexpr std::array<std::int64_t, 12> lengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // A month outside 1..12 gets length 0, so no day fits it and the table index stays in range.
  if (month < 1 || month > 12) return 0;
  return month == 2 && year % 4 == 0 ? 29 : lengths[static_cast<std::size_t>(month - 1)];
}

// An amount enters the record as a real32 and is written as the whole number
// it holds: it is a float value within the float form of the int32 range.
bool is_amount(std::int64_t value) {
  // The limit itself is allowed because the largest int32, 2147483647, becomes 2147483648 as a
  // float. The range is tested before the round trip through float, which rejects 16777217, since
  // it comes back as 16777216.
  constexpr std::int64_t limit = std::int64_t{1} << 31;
  return value >= -limit && value <= limit && static_cast<std::int64_t>(static_cast<float>(value)) == value;
}

DayRecord parse_day_record(std::string_view line) {
  std::array<std::int64_t, 27> values{};
  std::size_t count = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t blank = line.find(' ', start);
    // Two blanks in a row, or a blank at either end, give an empty token, which parse_integer
    // rejects.
    const std::string_view token = line.substr(start, blank == std::string_view::npos ? line.npos : blank - start);
    // Tested before the store, so a 28th number is reported instead of being written past the
    // array.
    require(count < values.size(), "a day record holds 27 numbers", line);
    require(parse_integer(token, values[count]), "a day record holds integers separated by one blank", line);
    ++count;
    if (blank == std::string_view::npos) break;
    start = blank + 1;
  }
  // Catches a record that ends early; one that is too long has already failed in the loop.
  require(count == values.size(), "a day record holds 27 numbers", line);
  DayRecord record;
  record.year = values[0];
  record.month = values[1];
  record.day = values[2];
  require(record.year >= 1900 && record.year <= 32767, "a day record's year lies in 1900..32767", line);
  require(record.month >= 1 && record.month <= 12, "a day record's month lies in 1..12", line);
  require(record.day >= 1 && record.day <= month_length(record.year, record.month),
          "a day record's day lies within its month", line);
  // The ranges checked above make the casts to int16 lossless, so day_number sees the same date.
  require(day_number(static_cast<std::int16_t>(record.year), static_cast<std::int16_t>(record.month),
                     static_cast<std::int16_t>(record.day)) > 0,
          "day_number accepts a day record's date", line);
  // Added as floats in column order. Amounts that cancel, such as 5 and -5 with zeros elsewhere,
  // are rejected just as 24 zeros are.
  float total = 0.0f;
  for (std::size_t h = 0; h < record.hours.size(); ++h) {
    // The date fills values 0 to 2, so the hours are values 3 to 26.
    record.hours[h] = values[3 + h];
    require(is_amount(record.hours[h]), "a day record's amounts are real32 forms of int32 values", line);
    total = total + static_cast<float>(record.hours[h]);
  }
  require(total != 0.0f, "only a day whose amounts do not add up to 0 is written", line);
  return record;
}

// The year 1999, month 7, day 4 gives 19990704. A five-digit year gives nine characters, so the
// month and day are best taken from the end.
std::string date_of(const DayRecord& record) {
  char text[32];
  std::snprintf(text, sizeof text, "%04lld%02lld%02lld", static_cast<long long>(record.year),
                static_cast<long long>(record.month), static_cast<long long>(record.day));
  return text;
}

}  // namespace

void fail(std::string_view invariant, std::string_view detail) {
  std::fprintf(stderr, "\nfuzz invariant violated: %.*s\n", static_cast<int>(invariant.size()), invariant.data());
  if (!detail.empty()) {
    // The cut at 2000 bytes comes before escaping, so the shown text can be up to four times as
    // long.
    const std::string shown = escaped(detail.substr(0, 2000));
    std::fprintf(stderr, "  at: %s\n", shown.c_str());
  }
  std::fflush(stderr);
  // abort does not run exit handlers, so the private directory remains after a violation.
  std::abort();
}

// The view shares the memory of the input and copies nothing, so it is valid only as long as those
// bytes are.
std::string_view as_text(Bytes bytes) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void enter_private_directory() {
  if (!private_directory().empty()) return;
  std::string pattern = (std::filesystem::temp_directory_path() / "precipconv-fuzz-XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so it needs a writable string, which then
  // holds the real name.
  if (::mkdtemp(pattern.data()) == nullptr) fail("a private directory can be made", pattern);
  private_directory() = pattern;
  std::filesystem::current_path(private_directory());
  std::atexit(remove_private_directory);
}

void write_file(const char* name, std::string_view bytes) {
  const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) fail("a fixture file can be written", name);
  // The result is kept until the descriptor is closed, and only then checked.
  const bool written = testing::wrote_every_byte(fd, bytes);
  ::close(fd);
  require(written, "a fixture file takes every byte", name);
}

bool read_file(const char* name, std::string& bytes) {
  const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // Replaces the old contents; when the open fails, the caller's string stays untouched.
  bytes = testing::read_all(fd);
  ::close(fd);
  return true;
}

void remove_all_files() {
  DIR* directory = ::opendir(".");
  if (directory == nullptr) fail("the private directory can be listed");
  while (const dirent* entry = ::readdir(directory)) {
    const std::string_view name = entry->d_name;
    // The names "." and ".." are in the listing but are not entries to remove.
    if (name != "." && name != "..") ::unlink(entry->d_name);
  }
  ::closedir(directory);
}

std::vector<std::string> file_names() {
  std::vector<std::string> names;
  DIR* directory = ::opendir(".");
  if (directory == nullptr) fail("the private directory can be listed");
  while (const dirent* entry = ::readdir(directory)) {
    const std::string_view name = entry->d_name;
    // Stores a copy, because a later readdir may overwrite the entry's name.
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(directory);
  return names;
}

// Replaces all three contents, so nothing from an earlier run reaches the next one. The returned
// descriptors belong to this object's files, which must outlive their use.
ConsoleStreams ConsoleFiles::refill(std::string_view typed, ConsoleKind kind) {
  input.replace(typed);
  output.replace({});
  errors.replace({});
  ConsoleStreams streams;
  streams.input_fd = input.fd();
  streams.output_fd = output.fd();
  streams.error_fd = errors.fd();
  streams.input_interactive = kind.input_interactive;
  streams.output_terminal = kind.output_terminal;
  return streams;
}

ConsoleFiles& console_files() {
  static ConsoleFiles files;
  return files;
}

ProgramRun run_whole_program(std::string_view answers, ConsoleKind kind, bool fast_lanes) {
  ConsoleFiles& files = console_files();
  ProgramRun run;
  ProgramSettings settings;
  settings.fast_lanes = fast_lanes;
  run.exit_status = run_program(files.refill(answers, kind), settings);
  // Read after the program has returned, and kept in the run, so that the next refill does not
  // change an earlier result.
  run.output = files.output.contents();
  run.errors = files.errors.contents();
  return run;
}

ProgramRun run_whole_command_line(int argc, char** argv, std::string_view standard_input) {
  ConsoleFiles& files = console_files();
  // Only the three descriptors are handed on; the console kind stays at its defaults and is not
  // passed to the command line.
  const ConsoleStreams console = files.refill(standard_input);
  CommandLineStreams streams;
  streams.input_fd = console.input_fd;
  streams.output_fd = console.output_fd;
  streams.error_fd = console.error_fd;
  ProgramRun run;
  run.exit_status = run_command_line(argc, argv, streams);
  run.output = files.output.contents();
  run.errors = files.errors.contents();
  return run;
}

RuntimeErrorReport check_program_end(const ProgramRun& run, bool close_may_fail) {
  require(run.exit_status == 0 || run.exit_status == 1, "the exit status is 0 or 1", run.errors);
  const std::string_view output = run.output;
  const bool stopped = output.ends_with(stop_line);
  if (run.exit_status == 0) {
    require(run.errors.empty(), "standard error is empty after a stop", run.errors);
    require(stopped, "standard output ends with the stop line after a stop",
            output.substr(output.size() > 200 ? output.size() - 200 : 0));
    // The empty report has number 0 and empty views, so callers tell a stop from an error by the
    // exit status.
    return {};
  }
  // When closing may fail, the stop line can already be on standard output before the error is
  // reported, so it is then allowed.
  if (!close_may_fail) require(!stopped, "no stop line before a run-time error", run.errors);

  // CR LF, "run-time error F6101: READ(CON)" CR LF, "- invalid INTEGER" CR LF.
  std::string_view report = run.errors;
  require(report.starts_with("\r\nrun-time error F"), "the report begins with CR LF and \"run-time error F\"",
          report);
  report.remove_prefix(std::string_view("\r\nrun-time error F").size());
  const std::size_t first_end = report.find("\r\n");
  require(first_end != std::string_view::npos, "the report's first line ends with CR LF", run.errors);
  const std::string_view first_line = report.substr(0, first_end);
  const std::string_view second = report.substr(first_end + 2);

  RuntimeErrorReport parsed;
  // The size test comes first, so the four index reads and the later substr(4) stay within the
  // line.
  require(first_line.size() > 4 && is_digit(first_line[0]) && is_digit(first_line[1]) && is_digit(first_line[2]) &&
              is_digit(first_line[3]),
          "the error number has four digits", run.errors);
  parsed.number = static_cast<IoStatus>((first_line[0] - '0') * 1000 + (first_line[1] - '0') * 100 +
                                        (first_line[2] - '0') * 10 + (first_line[3] - '0'));
  std::string_view rest = first_line.substr(4);
  require(rest.starts_with(": ") && rest.ends_with(")"), "the operation follows as \": OP(unit)\"", run.errors);
  // Drops the two characters in front and the closing parenthesis, three in all: ": READ(CON)" has
  // 11 characters and leaves the 8 of "READ(CON".
  rest = rest.substr(2, rest.size() - 3);
  // The first parenthesis divides the text, giving READ and CON; a further one inside a file name
  // stays part of the unit.
  const std::size_t open = rest.find('(');
  require(open != std::string_view::npos, "the unit's name stands in parentheses", run.errors);
  parsed.operation = rest.substr(0, open);
  parsed.unit = rest.substr(open + 1);
  require(parsed.operation == "READ" || parsed.operation == "WRITE" || parsed.operation == "OPEN" ||
              parsed.operation == "CLOSE",
          "the operation is one of the table's", run.errors);
  require(!parsed.unit.empty(), "the report names the unit", run.errors);

  const std::string_view message = io_status_message(parsed.number);
  require(!message.empty(), "the error number is one of the table's", run.errors);
  const std::string expected_second = "- " + std::string(message) + "\r\n";
  // Compares the whole remainder, so a second report or any stray byte after the message fails.
  require(second == expected_second, "the second line is \"- \", the table's message and CR LF", run.errors);
  return parsed;
}

DailyFile check_daily_file(std::string_view bytes) {
  DailyFile file;
  if (bytes.empty()) return file;
  // This also guarantees that the search in the loop finds a line end for each record, so end is
  // never npos.
  require(bytes.ends_with("\r\n"), "the daily file's last record ends with CR LF",
          bytes.substr(bytes.size() > 100 ? bytes.size() - 100 : 0));
  std::size_t start = 0;
  bool first = true;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    const std::string_view line = bytes.substr(start, end - start);
    // A lone CR or LF inside a record is caught here: a record ending in CR CR LF leaves one CR in
    // the line.
    require(line.find_first_of("\r\n") == std::string_view::npos, "a record of the daily file holds no CR or LF",
            line);
    if (first) {
      require(line.size() == 64, "the description record has 64 columns", line);
      file.description = line;
      first = false;
    } else {
      file.days.push_back(parse_day_record(line));
    }
    start = end + 2;
  }
  return file;
}

void check_progress_dates(std::string_view output, const DailyFile& file) {
  constexpr std::string_view mark = "\r    ";
  std::size_t shown = 0;
  for (std::size_t at = output.find(mark); at != std::string_view::npos; at = output.find(mark, at + 1)) {
    const std::string_view date = output.substr(at + mark.size(), 8);
    // Tested before the index is used, so a date without a record fails instead of reading past
    // the vector.
    require(shown < file.days.size(), "every date on the progress line has its day record", date);
    const DayRecord& record = file.days[shown++];
    const std::string expected = date_of(record);
    if (record.year > 9999) {
      // The year 12345 with month 7 and day 4 must show as ****0704; the last four characters of
      // the expected text are its month and day.
      require(date.substr(0, 4) == "****" && date.substr(4) == std::string_view(expected).substr(expected.size() - 4),
              "a year beyond 9999 shows as **** on the progress line", date);
    } else {
      require(date == expected, "the progress line shows the date of the day record", expected);
    }
  }
  // The loop catches surplus dates, and this catches records whose date was never shown.
  require(shown == file.days.size(), "every day record had its date on the progress line");
}

std::vector<std::int64_t> summary_positive_days(std::string_view output) {
  constexpr std::string_view label = "Days with Positive Precip. = ";
  std::vector<std::int64_t> counts;
  for (std::size_t at = output.find(label); at != std::string_view::npos; at = output.find(label, at + 1)) {
    // The number stands at the right of its eight columns: six blanks and 42 are read as 42. A
    // field of blanks alone becomes empty and fails the parse.
    std::string_view field = output.substr(at + label.size(), 8);
    require(field.size() == 8, "the count of positive days has 8 columns", field);
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
    std::int64_t count = 0;
    require(parse_integer(field, count), "the count of positive days is an integer", field);
    counts.push_back(count);
  }
  return counts;
}

// Trims its own copy of the view from the end: the stop line, then the CR LF before it, then all
// up to the previous LF. With no previous LF the whole remaining text is the line.
std::string_view line_before_stop(std::string_view output) {
  if (!output.ends_with(stop_line)) return {};
  output.remove_suffix(stop_line.size());
  if (!output.ends_with("\r\n")) return {};
  output.remove_suffix(2);
  const std::size_t start = output.rfind('\n');
  return start == std::string_view::npos ? output : output.substr(start + 1);
}

}  // namespace precipconv::fuzzing
