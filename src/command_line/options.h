#pragma once
// The options of the command line and their parsing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "precipconv/units.h"

namespace precipconv {

enum class SummaryFormat : std::uint8_t { text, json };

// What each output file is: the daily text file, CSV, or NetCDF.
enum class OutputFormat : std::uint8_t { day, csv, netcdf };

// The name that stands for standard input (as INPUT) and standard output (as
// the output file).
inline constexpr std::string_view standard_stream_name = "-";

// The most conversions that run at the same time.
inline constexpr unsigned max_jobs = 256;

struct CommandLineOptions {
  std::int16_t format_type = 0;  // 1 to 3; 0 tells the format from the input
  std::optional<std::string> output;
  std::optional<std::string> output_dir;
  std::optional<std::string> description;
  bool trace = false;
  OutputFormat output_format = OutputFormat::day;
  Units units = Units::hundredths;  // of CSV and NetCDF outputs
  bool units_given = false;
  bool plot = false;                     // a picture of each converted record
  std::optional<std::string> plot_file;  // the picture's name, for one input
  bool quiet = false;
  bool no_clobber = false;
  bool skip_existing = false;  // keep an output not older than its input
  bool verbose = false;  // every warning, not only the first few of each kind
  unsigned jobs = 0;  // 0: one per core
  SummaryFormat summary = SummaryFormat::text;
  std::vector<std::string> inputs;
};

enum class CommandLineAction : std::uint8_t { convert, show_help, show_version, usage_error };

struct ParsedCommandLine {
  CommandLineAction action = CommandLineAction::convert;
  CommandLineOptions options;
  std::string error;  // for a usage error: what is wrong, without the program name
};

// Reads the options and the inputs. Uses getopt_long, whose state it sets up
// afresh, so it may be called more than once in a process (not at the same
// time). The elements of argv may be reordered.
ParsedCommandLine parse_command_line(int argc, char** argv);

// The text of --help.
std::string help_text();

// The text of --version.
std::string version_text();

}  // namespace precipconv
