// The command line with random argument lists, in-process.
//
// The fuzz input is the argument list, the arguments separated by NUL bytes.
// The private directory holds, made afresh for every run, one input of each
// format, one with bad data, an old output and an empty folder `sub`;
// standard input holds a type-3 file. A "/" becomes "|" and ".." becomes
// "__", so that no name reaches a file outside the private directory.
//
// Every run must: end with status 0, 1 or 2; after 2, leave every file as it
// was and write nothing to standard output; never leave a temporary file; and
// every output written must be a daily file, an SVG picture, a CSV file of
// days or a NetCDF file.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "command_line/command_line.h"
#include "fuzz_support.h"

namespace precipconv::fuzzing {
namespace {

struct InputFile {
  const char* name;
  std::string_view bytes;
};

constexpr std::string_view noaa_input = "4 1991 9 1991 9\r\n8 991 9 3\r\n9 5 12\r\n9 6 3\r\n10 25 0\r\n10\r\n";

constexpr std::array<InputFile, 5> fixture_files = {{
    {"in1.txt", "Storm file\r\n48 7 4 5   3   5\r\n12\r\n3\r\n7\r\n48 7 5 1   2   2\r\n1\r\n2\r\n"},
    {"in2.txt",
     "417945|COOP|HOURLY|HPCP|06/11/1994|0.00||0.00||0.00||0.00||0.00||0.00||0.00||0.00||0.00||0.00||0.00||"
     "0.00||0.00||0.00||0.04||0.21||0.35||0.08||0.00||0.00||0.00||0.00||0.00||0.00||0.68||\r\n"},
    {"in3.txt", noaa_input},
    {"bad.txt", "Storm file\r\n48 7 4 5   3   5\r\n12\r\nx\r\n7\r\n"},
    {"old.day", "old output\r\n"},
}};

constexpr const char* folder = "sub";

std::vector<std::string> arguments_of(std::string_view bytes) {
  std::vector<std::string> arguments = {"precipconv"};
  std::size_t start = 0;
  while (start <= bytes.size()) {
    const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
    std::string argument(bytes.substr(start, end - start));
    for (char& c : argument)
      if (c == '/') c = '|';
    for (std::size_t at = argument.find(".."); at != std::string::npos; at = argument.find("..", at))
      argument.replace(at, 2, "__");
    arguments.push_back(std::move(argument));
    start = end + 1;
  }
  return arguments;
}

void lay_out_files() {
  remove_all_files();
  ::mkdir(folder, 0755);
  for (const InputFile& file : fixture_files) write_file(file.name, file.bytes);
}

// Every file of the private directory and of `sub`, with its bytes.
std::map<std::string, std::string> all_files() {
  std::map<std::string, std::string> files;
  std::string bytes;
  for (const std::string& name : file_names()) {
    if (name == folder) continue;
    require(read_file(name.c_str(), bytes), "every file of the directory can be read", name);
    files[name] = bytes;
  }
  require(::chdir(folder) == 0, "the folder sub can be entered");
  for (const std::string& name : file_names()) {
    require(read_file(name.c_str(), bytes), "every file of sub can be read", name);
    files[std::string(folder) + "/" + name] = bytes;
  }
  remove_all_files();
  require(::chdir("..") == 0, "the private directory can be entered again");
  return files;
}

// A name as the safe outputs give their temporary files: ".tmp-" and six
// letters or digits at its end. An output that the arguments name so is none.
bool is_temporary(const std::string& name, const std::vector<std::string>& arguments) {
  constexpr std::string_view mark = ".tmp-";
  constexpr std::size_t suffix = 6;
  if (name.size() < mark.size() + suffix) return false;
  if (name.compare(name.size() - suffix - mark.size(), mark.size(), mark) != 0) return false;
  for (std::size_t i = name.size() - suffix; i < name.size(); ++i)
    if (std::isalnum(static_cast<unsigned char>(name[i])) == 0) return false;
  const std::string base = name.substr(name.rfind('/') + 1);
  for (const std::string& argument : arguments)
    if (argument.find(base) != std::string::npos) return false;
  return true;
}

// A picture (--plot, written under any name that --plot=FILE gives) starts
// as an SVG document, with an LF in its first 64 bytes, which the first record
// of a daily file never holds; it ends with its svg element.
constexpr std::string_view picture_start = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ";

bool is_picture(const std::string& bytes) { return bytes.starts_with(picture_start); }

void check_picture(const std::string& bytes) {
  require(bytes.ends_with("</svg>\n"), "a picture ends with its svg element",
          bytes.substr(bytes.size() > 100 ? bytes.size() - 100 : 0));
}

// A CSV file (--format csv) starts with its header row; every row has as many
// fields as the header and ends with an LF.
constexpr std::string_view csv_start = "date,h01,";

bool is_csv(const std::string& bytes) { return bytes.starts_with(csv_start); }

void check_csv(const std::string& bytes) {
  require(bytes.ends_with("\n"), "a CSV file ends with a line end", bytes.substr(0, 100));
  const auto fields_of = [](std::string_view row) { return std::count(row.begin(), row.end(), ',') + 1; };
  const std::string_view text = bytes;
  const std::size_t header_end = text.find('\n');
  const auto fields = fields_of(text.substr(0, header_end));
  for (std::size_t start = header_end + 1; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    require(fields_of(text.substr(start, end - start)) == fields, "every CSV row has the header's fields",
            std::string(text.substr(start, end - start)));
    start = end + 1;
  }
}

// A NetCDF-4 file starts with the HDF5 signature.
constexpr std::string_view netcdf_start = "\x89HDF\r\n\x1a\n";

bool is_netcdf(const std::string& bytes) { return bytes.starts_with(netcdf_start) && bytes.size() > netcdf_start.size(); }

bool is_fixture(const std::string& name, const std::string& bytes) {
  for (const InputFile& file : fixture_files)
    if (name == file.name && bytes == file.bytes) return true;
  return false;
}

}  // namespace
}  // namespace precipconv::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace precipconv::fuzzing;
  enter_private_directory();
  lay_out_files();
  const std::map<std::string, std::string> before = all_files();
  ::mkdir(folder, 0755);

  std::vector<std::string> arguments = arguments_of(as_text(Bytes(data, size)));
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const ProgramRun run = run_whole_command_line(static_cast<int>(arguments.size()), argv.data(), noaa_input);

  require(run.exit_status >= 0 && run.exit_status <= 2, "the exit status is 0, 1 or 2", run.errors);
  const std::map<std::string, std::string> after = all_files();
  for (const auto& [name, bytes] : after) {
    require(!is_temporary(name, arguments), "no temporary file is left", name);
    if (is_fixture(name, bytes)) continue;
    if (is_picture(bytes))
      check_picture(bytes);
    else if (is_csv(bytes))
      check_csv(bytes);
    else if (!is_netcdf(bytes))
      check_daily_file(bytes);
  }
  if (run.exit_status == 2) {
    require(after == before, "a usage error writes no file", run.errors);
    require(run.output.empty(), "a usage error writes nothing to standard output", run.output);
    require(run.errors.starts_with("precipconv: "), "a usage error says why", run.errors);
  }
  return 0;
}
