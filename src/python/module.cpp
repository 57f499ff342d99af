// The Python module's native part: a file read into columns of days, a file
// converted to an output, and the format told from a file's first bytes. The
// package around it (precipconv/__init__.py) makes the data frames and the
// exceptions.
#include <fcntl.h>
#include <sys/stat.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "record_io/owned_descriptor.h"
#include "command_line/format_detection.h"
#include "command_line/safe_output.h"
#include "csv_output/csv_day_writer.h"
#include "csv_output/iso_dates.h"
#if PRECIPCONV_HAVE_NETCDF
#include "netcdf_output/netcdf_day_writer.h"
#endif
#include "precipconv/conversion.h"
#include "python/frame_builder.h"

namespace py = pybind11;

namespace precipconv {

namespace {

// A warning kept until the conversion is over. The text is a copy because the listener is handed
// only a view.
struct HeardWarning {
  WarningKind kind;
  std::int64_t line;
  std::int32_t day;
  std::string text;
};

// Collects warnings while the conversion runs without the interpreter lock, so it holds plain C++
// values; outcome_dict makes Python objects of them once the lock is held again.
class WarningList final : public ConversionListener {
 public:
  void warning(WarningKind kind, std::int64_t line, std::int32_t day, std::string_view text) override {
    warnings.push_back({kind, line, day, std::string(text)});
  }
  std::vector<HeardWarning> warnings;
};

// OSError (FileNotFoundError, PermissionError, ...) from errno.
[[noreturn]] void raise_os_error(const std::string& path) {
  // Takes the error from errno, so nothing that may change errno can come between the failed call
  // and this one.
  PyErr_SetFromErrnoWithFilename(PyExc_OSError, path.c_str());
  throw py::error_already_set();
}

// Gives a descriptor that the caller owns, or raises. Opening a directory for reading succeeds, so
// directories are told apart here and raise IsADirectoryError instead of failing later at the
// first read.
int open_input(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) raise_os_error(path);
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
    ::close(fd);
    // Set after the close, which may itself change errno.
    errno = EISDIR;
    raise_os_error(path);
  }
  return fd;
}

// The type told from the file's first bytes, read without moving its position; 0 when none fits.
std::int16_t detect_descriptor(int fd) {
  std::array<char, format_sample_size> sample{};
  std::size_t size = 0;
  while (size < sample.size()) {
    // One read may give fewer bytes than asked for, so the loop goes on until the sample is full,
    // the file ends or a read fails. pread leaves the file position alone, so the conversion later
    // starts at the first byte. A pipe cannot be read this way and leaves the sample empty.
    const ssize_t got = ::pread(fd, sample.data() + size, sample.size() - size, static_cast<off_t>(size));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    size += static_cast<std::size_t>(got);
  }
  // The second argument is true when the sample was not filled, as for a file shorter than
  // format_sample_size.
  return detect_format(std::string_view(sample.data(), size), size < sample.size());
}

// Looks at the file's bytes only for "auto"; any other text is looked up as a type without
// checking it against the file. Either way, finding no format ends in a ValueError, so callers
// always get a usable reference.
const InputFormat& format_for(int fd, const std::string& type, const std::string& path) {
  if (type == "auto") {
    if (const InputFormat* format = find_input_format(detect_descriptor(fd))) return *format;
    throw py::value_error(path + ": cannot tell the format from the first lines; give type=1, 2 or 3");
  }
  if (const InputFormat* format = find_input_format(type)) return *format;
  throw py::value_error("type must be 1, 2, 3, a format's name or 'auto', not '" + type + "'");
}

Units units_for(const std::string& name) {
  if (const std::optional<Units> units = units_named(name)) return *units;
  throw py::value_error("units must be 'hundredths', 'in' or 'mm', not '" + name + "'");
}

// What Python needs of an outcome: the JSON summary's fields, the warnings.
py::dict outcome_dict(const ConversionOutcome& o, const std::string& input, const std::string& output,
                      const InputFormat& format, const std::vector<HeardWarning>& warnings) {
  py::dict d;
  d["input"] = input;
  d["output"] = output;
  d["type"] = format.number;
  d["format"] = std::string(format.name);
  // Any result other than converted and conversion_error counts as "failed".
  d["outcome"] = o.result == ConversionResult::converted ? "converted"
                 : o.result == ConversionResult::conversion_error ? "conversion error"
                                                                  : "failed";
  d["first_day"] = o.counts.first_day;
  d["last_day"] = o.counts.last_day;
  d["days_with_precipitation"] = o.counts.days_positive;
  d["dry_days"] = o.counts.days_zero;
  d["missing_days"] = o.days_missing;
  d["bytes"] = o.input_bytes;
  d["lines"] = o.input_lines;
  d["error_code"] = o.error_code;
  d["line"] = o.line;
  d["reason"] = o.reason;
  d["record"] = o.record_text;
  d["column"] = o.column;
  // Each warning for Python's warnings module, and the counts per kind as
  // the JSON summary gives them.
  py::list heard;
  std::int64_t dates_out_of_sync = 0;
  std::int64_t incorrect_total = 0;
  for (const HeardWarning& w : warnings) {
    // Every kind other than dates_out_of_sync is named and counted as incorrect_total, so a
    // further kind would need its own case here.
    const bool sync = w.kind == WarningKind::dates_out_of_sync;
    ++(sync ? dates_out_of_sync : incorrect_total);
    heard.append(py::make_tuple(sync ? "dates_out_of_sync" : "incorrect_total", w.line, w.day, w.text));
  }
  d["heard_warnings"] = heard;
  py::dict counts;
  counts["dates_out_of_sync"] = dates_out_of_sync;
  counts["incorrect_total"] = incorrect_total;
  d["warnings"] = counts;
  return d;
}

// Hands a vector to numpy without copying its elements: the vector moves to the heap, the array
// points into it, and the capsule, as the array's base, deletes it when the last reference goes.
// Nothing else may free or resize it.
template <class T>
py::array_t<T> array_of(std::vector<T>&& values) {
  auto* kept = new std::vector<T>(std::move(values));
  py::capsule owner(kept, [](void* p) { delete static_cast<std::vector<T>*>(p); });
  return py::array_t<T>(static_cast<py::ssize_t>(kept->size()), kept->data(), owner);
}

// Day numbers of 1 March 1900 and 28 February 2100: within them this
// calendar agrees with the standard one day for day.
constexpr std::int32_t first_standard_day = 61;
// The span checks out as 200 years of 365 days with 49 leap days, 73049 days from 1 March 1900 to
// 1 March 2100; one day less, added to 61, gives 73109.
constexpr std::int32_t last_standard_day = 73109;

// One day outside the range is enough for false. An empty record counts as within it.
bool within_standard_calendar(const std::vector<std::int32_t>& days) {
  for (const std::int32_t day : days)
    if (day < first_standard_day || day > last_standard_day) return false;
  return true;
}

// The dates' ISO texts, ten bytes each, one after the other.
std::string iso_texts(const std::vector<std::int32_t>& days) {
  std::string texts(days.size() * 10, '\0');
  IsoDates dates;
  char* out = texts.data();
  // Each call returns where the next date goes, so the texts lie end to end without separators;
  // the string's size relies on exactly ten bytes a date.
  for (const std::int32_t day : days) out = dates.put(day, out);
  return texts;
}

// The texts as Python strings, for an index.
py::list iso_labels(const std::string& texts) {
  constexpr std::size_t length = 10;
  // The list is made at its full length and each slot is then filled. Day i takes the bytes from
  // 10 * i, so day 3 starts at byte 30.
  py::list labels(texts.size() / length);
  for (std::size_t i = 0; i < texts.size() / length; ++i)
    labels[i] = py::str(texts.data() + i * length, length);
  return labels;
}

// About as many days as a file of this size holds at the most (a day takes
// 16 bytes or more in every format but for the dry days of a NOAA period);
// 0 for anything but a regular file.
std::size_t expected_days(int fd) {
  constexpr std::size_t bytes_a_day = 16;
  constexpr std::size_t most_days = std::size_t{1} << 26;
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return 0;
  // A file of 1,600,000 bytes gives room for 100,000 rows. This is only a hint, as the columns
  // still grow when more days come; the cap bounds what a huge file can make the columns reserve,
  // at 118 bytes a row.
  return std::min(static_cast<std::size_t>(status.st_size) / bytes_a_day, most_days);
}

// Reads a file into a dictionary of columns. Bad arguments and files that cannot be opened raise,
// while a conversion that goes wrong is told in the "outcome" entry beside the days delivered
// until then.
py::dict read_columns(const std::string& path, const std::string& type) {
  const OwnedDescriptor input(open_input(path));
  const InputFormat& format = format_for(input.get(), type, path);
  FrameBuilder frame;
  frame.reserve(expected_days(input.get()));
  WarningList warnings;
  ConversionOutcome outcome;
  std::string labels;  // the ISO texts of a record outside the standard calendar's agreement
  {
    // Other Python threads run during the conversion, so nothing in this block may touch a Python
    // object. The lock is taken back at the end of the block, also when an exception leaves it.
    py::gil_scoped_release unlocked;
    DescriptorSource source(input.get());
    ConversionRequest request;
    request.format = &format;
    request.input = &source;
    request.input_name = path;
    request.listener = &warnings;
    request.sinks.push_back(&frame);
    outcome = convert(request);
    // Done here because it needs no Python objects. The labels stay empty for days within the
    // standard range and for a record without days, and both become None in the dictionary.
    if (!within_standard_calendar(frame.days)) labels = iso_texts(frame.days);
  }
  py::dict d = outcome_dict(outcome, path, "", format, warnings.warnings);
  d["iso_dates"] = labels.empty() ? py::object(py::none()) : py::object(iso_labels(labels));
  // Moves the column out of the frame, so whatever needs the day numbers, such as the labels, must
  // come before this.
  d["days"] = array_of(std::move(frame.days));
  py::list hours;
  for (std::vector<std::int32_t>& column : frame.hours) hours.append(array_of(std::move(column)));
  d["hours"] = hours;
  d["totals"] = array_of(std::move(frame.totals));
  d["statuses"] = array_of(std::move(frame.statuses));
  d["stated_totals"] = array_of(std::move(frame.stated_totals));
  d["stated_differs"] = array_of(std::move(frame.stated_differs));
  return d;
}

// Converts a file to one of three outputs. The arguments are checked and the input's format is
// settled before the output is opened, so a mistake in them raises before any output work begins.
py::dict convert_to_file(const std::string& input_path, const std::string& output_path, const std::string& type,
                         const std::optional<std::string>& description, const std::string& output_format,
                         const std::string& units_name) {
  if (output_format != "day" && output_format != "csv" && output_format != "netcdf")
    throw py::value_error("format must be 'day', 'csv' or 'netcdf', not '" + output_format + "'");
#if !PRECIPCONV_HAVE_NETCDF
  if (output_format == "netcdf")
    throw py::value_error("format='netcdf' is not in this build: install the netCDF C library "
                          "(Debian: libnetcdf-dev) and build again");
#endif
  const Units units = units_for(units_name);
  const OwnedDescriptor input(open_input(input_path));
  const InputFormat& format = format_for(input.get(), type, input_path);
  // Declared before the output that is given it, so it is destroyed after it.
  TemporaryFiles temporaries;
  SafeOutput output(temporaries, output_path);
  std::string failure;
  if (!output.open(failure)) {
    PyErr_SetString(PyExc_OSError, (output_path + ": " + failure).c_str());
    throw py::error_already_set();
  }
  WarningList warnings;
  ConversionOutcome outcome;
  bool committed = false;
  {
    py::gil_scoped_release unlocked;
    const OwnedDescriptor output_fd(output.descriptor_for_writer());
    DescriptorSource source(input.get());
    DescriptorSink sink(output_fd.get());
    // Declared outside the branches because the request keeps a pointer to the writer until
    // convert returns, and after the sink so that the writer is destroyed first.
    std::optional<CsvDayWriter> csv;
#if PRECIPCONV_HAVE_NETCDF
    std::optional<NetcdfDayWriter> netcdf;
#endif
    ConversionRequest request;
    request.format = &format;
    request.input = &source;
    request.input_name = input_path;
    request.output_name = output_path;
    // Without a description the file name stands in: "data/a.txt" gives "a.txt". Without a slash,
    // npos + 1 wraps to 0 and the whole path is taken.
    request.description = description.value_or(input_path.substr(input_path.find_last_of('/') + 1));
    request.listener = &warnings;
    if (output_format == "csv") {
      csv.emplace(sink, units, format.number == 2);
      request.sinks.push_back(&*csv);
#if PRECIPCONV_HAVE_NETCDF
    } else if (output_format == "netcdf") {
      StationAttributes attributes;
      attributes.description = request.description;
      attributes.input_file = input_path;
      attributes.input_format = std::string(format.name);
      attributes.input_format_text = std::string(format.title);
      netcdf.emplace(sink, units, std::move(attributes));
      request.sinks.push_back(&*netcdf);
#endif
    } else {
      // The day format is written through the request's output; the other formats are sinks that
      // receive the days.
      request.output = &sink;
    }
    outcome = convert(request);
    // Only a converted record is committed; after any other result `committed` stays false and
    // `failure` is not used.
    if (outcome.result == ConversionResult::converted) committed = output.commit(false, failure);
  }
  py::dict d = outcome_dict(outcome, input_path, output_path, format, warnings.warnings);
  // The dictionary already says "converted" at this point, so a failed commit replaces the outcome
  // and gives its reason. No exception is raised for it.
  if (outcome.result == ConversionResult::converted && !committed) {
    d["outcome"] = "failed";
    d["reason"] = output_path + ": " + failure;
  }
  return d;
}

// Tells the type without converting anything. None stands for a format that was not recognised,
// while a file that cannot be opened raises.
py::object detect_path(const std::string& path) {
  const OwnedDescriptor input(open_input(path));
  const std::int16_t type = detect_descriptor(input.get());
  if (type == 0) return py::none();
  return py::int_(type);
}

}  // namespace

}  // namespace precipconv

// The name must match the built extension's file name for Python to import it. The defaults below
// are what a Python caller gets for arguments left out.
PYBIND11_MODULE(_precipconv, m) {
  m.doc() = "The native part of the precipconv package.";
  m.def("read_columns", &precipconv::read_columns, py::arg("path"), py::arg("type") = "auto");
  m.def("convert_to_file", &precipconv::convert_to_file, py::arg("input"), py::arg("output"),
        py::arg("type") = "auto", py::arg("description") = py::none(), py::arg("format") = "day",
        py::arg("units") = "hundredths");
  m.def("detect", &precipconv::detect_path, py::arg("path"));
}
