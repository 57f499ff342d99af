/*
 * Turns argv into a ParsedCommandLine and builds the help and version texts. Both work from
 * option_table: short_options and long_options derive getopt_long's tables from it, row_of_code
 * leads a returned code back to its row, and the row's apply function checks the value and stores
 * it in CommandLineOptions. Rules that span several options wait for check_combination, after the
 * scan is over and the inputs are collected. Problems come back as text in a usage_error result;
 * nothing is printed here.
 */
#include "command_line/options.h"

#include <getopt.h>

#include <array>
#include <charconv>
#include <cstddef>
#include <system_error>
#include <vector>

#include "precipconv/formats.h"

#ifndef PRECIPCONV_VERSION
#error "PRECIPCONV_VERSION must be defined by the build"
#endif

namespace precipconv {

namespace {

// What an option does with its value; false and `error` set for a bad value.
using ApplyOption = bool (*)(CommandLineOptions& options, const char* value, std::string& error);

// One option as the parser, the error texts and the help see it. value_name does double duty: it
// is shown in the help, and its being null is what tells getopt_long that the option takes no
// value.
struct OptionRow {
  const char* long_name;
  char short_name;         // 0 for a long option only
  const char* value_name;  // null for an option without a value
  const char* help;
  ApplyOption apply;  // null for --help and --version, which the parser handles
  bool value_optional = false;  // the value is given as --name=VALUE or not at all
};

// Other names that people give the formats.
struct FormatAlias {
  std::string_view alias;
  // Goes into format_type as it stands, without a lookup in the format table, so it has to be a
  // number that the table knows.
  std::int16_t number;
};
constexpr std::array format_aliases = {FormatAlias{"k7", 1}, FormatAlias{"earth-info", 2}, FormatAlias{"ei", 2}};

// Folds the ASCII letters A to Z and compares other bytes as they are, so the result does not
// depend on the locale.
bool same_in_any_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// "1 (storm), 2 (earthinfo), 3 (noaa)", from the format table.
std::string format_choices() {
  std::string text;
  for (const InputFormat& format : input_formats()) {
    if (!text.empty()) text += ", ";
    text += std::to_string(format.number) + " (" + std::string(format.name) + ")";
  }
  return text;
}

// A format by its number, its short name (from the format table) or an
// alias, in any case; or auto.
bool apply_type(CommandLineOptions& options, const char* value, std::string& error) {
  // The value cannot be null here: the row has a value_name and is not value_optional, so
  // getopt_long demands an argument. The same holds for the other apply functions that read their
  // value without a check, but not for apply_plot.
  const std::string_view text = value;
  if (same_in_any_case(text, "auto")) {
    options.format_type = 0;
    return true;
  }
  for (const InputFormat& format : input_formats()) {
    // The number is compared as text, so "2" matches format 2 while "02" and "+2" do not.
    if (same_in_any_case(text, format.name) || text == std::to_string(format.number)) {
      options.format_type = format.number;
      return true;
    }
  }
  // Aliases come last, so a name in the format table wins over an equal alias. For example, "EI"
  // matches no table number, falls through to "ei" here and gives 2, unless the table itself holds
  // that name.
  for (const FormatAlias& alias : format_aliases) {
    if (same_in_any_case(text, alias.alias)) {
      options.format_type = alias.number;
      return true;
    }
  }
  error = "--type must be " + format_choices() + " or auto (names in any case), not '" + std::string(text) + "'";
  return false;
}

// A name that must not be empty; `missing` says what an empty one lacks.
bool apply_name(std::optional<std::string>& name, const char* value, const char* missing, std::string& error) {
  // getopt_long accepts "--output=" and passes an empty string, so the emptiness has to be caught
  // here.
  if (*value == '\0') {
    error = missing;
    return false;
  }
  name = value;
  return true;
}

bool apply_output(CommandLineOptions& options, const char* value, std::string& error) {
  return apply_name(options.output, value, "--output needs a file name", error);
}

bool apply_output_dir(CommandLineOptions& options, const char* value, std::string& error) {
  return apply_name(options.output_dir, value, "--output-dir needs a folder name", error);
}

bool apply_description(CommandLineOptions& options, const char* value, std::string&) {
  // An empty text is accepted and still counts as given, because the optional then holds a value.
  options.description = value;
  return true;
}

bool apply_trace(CommandLineOptions& options, const char*, std::string&) {
  options.trace = true;
  return true;
}

bool apply_jobs(CommandLineOptions& options, const char* value, std::string& error) {
  const std::string_view text = value;
  unsigned jobs = 0;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), jobs);
  // from_chars takes no sign or leading blank for an unsigned number, and stops at the first other
  // character: "8x" parses as 8 but leaves end before the x, so it is refused. An overflowing
  // number sets failure. 0 is refused although jobs = 0 is the default, where it means one per
  // core.
  if (failure != std::errc{} || end != text.data() + text.size() || jobs < 1 || jobs > max_jobs) {
    error = "--jobs must be a number from 1 to " + std::to_string(max_jobs) + ", not '" + std::string(text) + "'";
    return false;
  }
  options.jobs = jobs;
  return true;
}

// --plot alone: each picture beside its output; --plot=FILE: the one picture.
bool apply_plot(CommandLineOptions& options, const char* value, std::string& error) {
  options.plot = true;
  // A null value means plain --plot, which leaves plot_file unset; check_combination tells the two
  // forms apart by that. "--plot=" arrives as an empty string and is an error.
  return value == nullptr || apply_name(options.plot_file, value, "--plot= needs a file name", error);
}

bool apply_quiet(CommandLineOptions& options, const char*, std::string&) {
  options.quiet = true;
  return true;
}

bool apply_no_clobber(CommandLineOptions& options, const char*, std::string&) {
  options.no_clobber = true;
  return true;
}

bool apply_skip_existing(CommandLineOptions& options, const char*, std::string&) {
  options.skip_existing = true;
  return true;
}

bool apply_verbose(CommandLineOptions& options, const char*, std::string&) {
  options.verbose = true;
  return true;
}

bool apply_summary(CommandLineOptions& options, const char* value, std::string& error) {
  const std::string_view text = value;
  if (text == "text") {
    options.summary = SummaryFormat::text;
  } else if (text == "json") {
    options.summary = SummaryFormat::json;
  } else {
    error = "--summary must be text or json, not '" + std::string(text) + "'";
    return false;
  }
  return true;
}

bool apply_format(CommandLineOptions& options, const char* value, std::string& error) {
  const std::string_view text = value;
  if (text == "day") {
    options.output_format = OutputFormat::day;
  } else if (text == "csv") {
    options.output_format = OutputFormat::csv;
  } else if (text == "netcdf") {
#if PRECIPCONV_HAVE_NETCDF
    options.output_format = OutputFormat::netcdf;
#else
    // The name is known but this build lacks the writer, so the user gets a different message from
    // the one for a misspelt format.
    error = "--format netcdf is not in this build: install the netCDF C library (Debian: libnetcdf-dev) "
            "and build again";
    return false;
#endif
  } else {
    error = "--format must be day, csv or netcdf, not '" + std::string(text) + "'";
    return false;
  }
  return true;
}

bool apply_units(CommandLineOptions& options, const char* value, std::string& error) {
  const std::optional<Units> units = units_named(value);
  if (!units) {
    error = "--units must be hundredths, in or mm, not '" + std::string(value) + "'";
    return false;
  }
  options.units = *units;
  // An explicit "--units hundredths" leaves units equal to its default, so this flag is what tells
  // it from no --units at all.
  options.units_given = true;
  return true;
}

// Every option, in the order of --help. A new option is one more row.
constexpr std::array option_table = {
    OptionRow{"type", 't', "1|2|3|auto",
               "the input format: 1 (or storm) K7 storm file,\n"
               "2 (earthinfo) Earth Info, 3 (noaa) NOAA Release B;\n"
               "auto (the default) tells it from the first lines;\n"
               "names in any case",
               apply_type},
    OptionRow{"output", 'o', "FILE", "the output file of the one INPUT;\n- is standard output", apply_output},
    OptionRow{"output-dir", 0, "DIR", "write each output into DIR\n(default: beside its input)",
               apply_output_dir},
    OptionRow{"description", 'd', "TEXT",
               "the output's first line, padded or cut to\n64 characters (default: the input's file name)",
               apply_description},
    OptionRow{"format", 0, "day|csv|netcdf",
              "what each output is: the daily text file (the\ndefault, .day), every day as CSV (.csv), or\nNetCDF with the CF conventions (.nc)",
              apply_format},
    OptionRow{"units", 0, "hundredths|in|mm",
              "the amounts of CSV and NetCDF outputs: hundredths\nof an inch (the default), inches or millimetres",
              apply_units},
    OptionRow{"no-clobber", 'n', nullptr, "refuse to replace an existing output file", apply_no_clobber},
    OptionRow{"skip-existing", 0, nullptr,
               "keep an output that is as new as its input or\nnewer (outcome skipped, not a failure)",
               apply_skip_existing},
    OptionRow{"trace", 0, nullptr, "the readers' trace lines on standard error", apply_trace},
    OptionRow{"plot", 0, "FILE",
               "also draw each converted record as an SVG picture\n"
               "beside its output (station.day gives station.svg);\n"
               "--plot=FILE names it for one INPUT",
               apply_plot, true},
    OptionRow{"jobs", 'j', "N", "convert N files at the same time\n(default: one per core)", apply_jobs},
    OptionRow{"quiet", 'q', nullptr, "no progress line and no text summary lines\n(messages and JSON lines are still shown)",
               apply_quiet},
    OptionRow{"verbose", 'v', nullptr, "every warning on standard error (default: the\nfirst 3 of each kind per file)",
               apply_verbose},
    OptionRow{"summary", 0, "text|json", "one summary line per file as text (the\ndefault) or as one JSON object",
               apply_summary},
    OptionRow{"help", 'h', nullptr, "show this help and exit", nullptr},
    OptionRow{"version", 0, nullptr, "show the version and exit", nullptr},
};

// getopt_long's value for a long option without a short name: past every char.
constexpr int long_only_code(std::size_t index) { return 256 + static_cast<int>(index); }

// The code that stands for a row in getopt_long's results: the letter, or 256 plus the index, as
// 258 for --output-dir at index 2. long_options and row_of_code must both take it from here, or
// results would lead to the wrong row. '?' and ':' cannot serve as short names, since getopt_long
// returns them for errors.
int option_code(std::size_t index) {
  const OptionRow& row = option_table[index];
  return row.short_name != 0 ? row.short_name : long_only_code(index);
}

// ":" first, so that a missing value is told apart from an unknown option.
std::string short_options() {
  std::string text = ":";
  for (const OptionRow& row : option_table) {
    if (row.short_name == 0) continue;
    text += row.short_name;
    // The present table gives ":t:o:d:nj:qvh". A single colon makes the value required, so a row
    // with value_optional has to stay without a short name as long as this line writes one colon.
    if (row.value_name != nullptr) text += ':';
  }
  return text;
}

std::array<option, option_table.size() + 1> long_options() {
  // The extra element stays zero-filled and marks the end of the list for getopt_long.
  std::array<option, option_table.size() + 1> options{};
  for (std::size_t i = 0; i < option_table.size(); ++i) {
    const OptionRow& row = option_table[i];
    const int value = row.value_name == nullptr ? no_argument
                      : row.value_optional    ? optional_argument
                                               : required_argument;
    // The null flag pointer makes getopt_long return the code instead of storing it in a variable.
    options[i] = option{row.long_name, value, nullptr, option_code(i)};
  }
  return options;
}

// Null when no row has the code. The pointer leads into the constant table and stays valid for the
// whole run.
const OptionRow* row_of_code(int code) {
  for (std::size_t i = 0; i < option_table.size(); ++i)
    if (option_code(i) == code) return &option_table[i];
  return nullptr;
}

// How the user wrote the option that getopt_long stopped at: a long option
// as typed (without its value), a short one by its letter.
std::string option_as_typed(char** argv, int next_index, int short_code) {
  // next_index is getopt's optind, which has moved past the argument by the time a long option is
  // reported.
  const std::string_view typed = next_index > 0 ? argv[next_index - 1] : "";
  if (typed.starts_with("--")) return std::string(typed.substr(0, typed.find('=')));
  // For a group such as "-qo" without a file name, the letter from getopt names the culprit as
  // "-o", not the whole group.
  return std::string("-") + static_cast<char>(short_code);
}

// Why getopt_long did not take a long option as typed: more than one option
// starts so, the option takes no value, or there is none such.
std::string long_option_error(std::string_view typed) {
  const std::size_t equals = typed.find('=');
  // The name lies between the two dashes and the equals sign: in "--tr=1" equals is 4, so 2
  // characters from position 2 give "tr". The caller must pass a text that starts with "--".
  const std::string_view name = typed.substr(2, equals == std::string_view::npos ? typed.npos : equals - 2);
  // getopt_long reports these cases with the same '?', so the search is repeated here by its
  // rules: an exact name wins alone, otherwise each name that starts with the typed text is a
  // candidate. "--ver" thus finds --verbose and --version.
  std::vector<const OptionRow*> candidates;
  for (const OptionRow& row : option_table) {
    // Every name starts with the empty text, so "--=x" would otherwise list the whole table as
    // possibilities; it becomes an unknown option instead.
    if (name.empty()) break;
    if (name == row.long_name) {
      candidates.assign(1, &row);
      break;
    }
    if (std::string_view(row.long_name).starts_with(name)) candidates.push_back(&row);
  }
  const std::string as_typed = "'--" + std::string(name) + "'";
  if (candidates.size() > 1) {
    std::string error = "option " + as_typed + " is ambiguous; possibilities:";
    for (const OptionRow* row : candidates) error += std::string(" '--") + row->long_name + "'";
    return error;
  }
  // A lone candidate is an error just for an unwanted value: "--tr=1" finds --trace and is
  // answered with its full name.
  if (candidates.size() == 1 && equals != std::string_view::npos && candidates.front()->value_name == nullptr)
    return std::string("option '--") + candidates.front()->long_name + "' takes no value";
  return "unknown option " + as_typed;
}

std::string name_of(const OptionRow& row) {
  return row.short_name != 0 ? std::string("-") + row.short_name : std::string("--") + row.long_name;
}

// Starts from a fresh result, so the options read before the error are dropped and hold their
// defaults.
ParsedCommandLine usage_error(std::string error) {
  ParsedCommandLine parsed;
  parsed.action = CommandLineAction::usage_error;
  parsed.error = std::move(error);
  return parsed;
}

// The rules between options and inputs, once all are read.
std::string check_combination(const CommandLineOptions& options) {
  // The first broken rule is returned and an empty string means that all hold, so the order
  // decides which message a user sees when several are broken.
  if (options.inputs.empty()) return "no INPUT given";
  if (options.output && options.inputs.size() > 1) return "--output takes one INPUT, not " + std::to_string(options.inputs.size());
  if (options.output && options.output_dir) return "--output and --output-dir exclude each other";
  // Standard input has no file name to derive an output from. Requiring --output also limits "-"
  // to one use: two of them fail here without --output, and the check on the number of inputs
  // stops them with it.
  std::size_t standard_inputs = 0;
  for (const std::string& input : options.inputs)
    if (input == standard_stream_name) ++standard_inputs;
  if (standard_inputs > 0 && !options.output) return "standard input (-) as INPUT needs --output";
  if (options.plot_file && options.inputs.size() > 1)
    return "--plot=FILE takes one INPUT, not " + std::to_string(options.inputs.size());
  // Without a name of its own the picture goes beside the output file, and standard output has no
  // place beside it.
  if (options.plot && !options.plot_file && options.output && *options.output == standard_stream_name)
    return "--plot with -o - needs a file name: --plot=FILE";
  return {};
}

}  // namespace

ParsedCommandLine parse_command_line(int argc, char** argv) {
  ParsedCommandLine parsed;
  // getopt_long gets plain pointers into this string and the table below, so both are made once
  // and outlive the loop.
  const std::string short_text = short_options();
  const auto long_table = long_options();
  optind = 0;  // glibc: start afresh, forgetting any earlier scan
  opterr = 0;  // the messages are ours
  bool help = false;
  bool version = false;
  for (;;) {
    int long_index = -1;
    const int code = getopt_long(argc, argv, short_text.c_str(), long_table.data(), &long_index);
    if (code == -1) break;
    // Covers unknown options as well as ambiguous long ones and long ones with an unwanted value;
    // long_option_error sorts the latter out.
    if (code == '?') {
      const std::string typed = optind > 0 ? argv[optind - 1] : "";
      if (typed.starts_with("--")) return usage_error(long_option_error(typed));
      return usage_error("unknown option '" + option_as_typed(argv, optind, optopt) + "'");
    }
    // getopt_long reports a missing value as ':' because the short option string starts with a
    // colon; otherwise it would come as '?'.
    if (code == ':') return usage_error("option '" + option_as_typed(argv, optind, optopt) + "' needs a value");
    const OptionRow* row = row_of_code(code);
    if (row == nullptr) return usage_error("unknown option");
    // Help and version are just noted and the scan goes on, so "--help --bogus" is still a usage
    // error.
    if (row->apply == nullptr) {
      (std::string_view(row->long_name) == "help" ? help : version) = true;
      continue;
    }
    std::string error;
    // optarg is null for an option without a value. When the same option is given twice, the later
    // value replaces the earlier one. An apply function that fails without a text gets the
    // option's name as its message.
    if (!row->apply(parsed.options, optarg, error)) return usage_error(error.empty() ? name_of(*row) : error);
  }
  // Comes before check_combination, so that --help works without an INPUT; with both options
  // given, help wins over version.
  if (help) {
    parsed.action = CommandLineAction::show_help;
    return parsed;
  }
  if (version) {
    parsed.action = CommandLineAction::show_version;
    return parsed;
  }
  // By default getopt_long moves the options to the front as it scans, so the inputs stand
  // together from optind on in their given order: "a.txt -q b.txt" yields a.txt and b.txt. A lone
  // "-" is no option to getopt and arrives here as an input.
  for (int i = optind; i < argc; ++i) parsed.options.inputs.emplace_back(argv[i]);
  if (std::string error = check_combination(parsed.options); !error.empty()) return usage_error(std::move(error));
  return parsed;
}

std::string help_text() {
  std::string text =
      "Usage: precipconv [OPTIONS] INPUT...\n"
      "       precipconv            (no argument: the interactive dialogue)\n"
      "Converts files of hourly precipitation into daily files. Each output goes\n"
      "beside its input with the extension .day (station.txt gives station.day),\n"
      "into --output-dir, or to --output. - as INPUT is standard input.\n"
      "\n"
      "Options:\n";
  for (const OptionRow& row : option_table) {
    // left collects the option column. A row without a short name gets four blanks in place of
    // "-x, ", which keeps the long names aligned.
    std::string left = "  ";
    left += row.short_name != 0 ? std::string("-") + row.short_name + ", " : std::string("    ");
    left += "--";
    left += row.long_name;
    if (row.value_name != nullptr)
      left += row.value_optional ? std::string("[=") + row.value_name + "]" : std::string(" ") + row.value_name;
    // The help starts in this column when the left part is shorter. "  -t, --type 1|2|3|auto" is
    // 23 characters and gets 5 blanks; "      --format day|csv|netcdf" is 29 and stands on a line
    // of its own, with the help below it.
    constexpr std::size_t help_column = 28;
    std::string_view help = row.help;
    bool first = true;
    // One round per line of the help text. left is written within this loop, so a row with an
    // empty help would not appear at all.
    while (!help.empty()) {
      const std::size_t end = help.find('\n');
      const std::string_view line = help.substr(0, end);
      if (first && left.size() < help_column) {
        text += left + std::string(help_column - left.size(), ' ');
      } else {
        if (first) text += left + "\n";
        // Reached for the later lines of a help text, and for its first line when left was too
        // long.
        text += std::string(help_column, ' ');
      }
      text += line;
      text += '\n';
      first = false;
      // Without a further line end the rest becomes empty, which ends the loop; end + 1 would wrap
      // around to 0 there and print the same line again.
      help = end == std::string_view::npos ? std::string_view{} : help.substr(end + 1);
    }
  }
  text +=
      "\n"
      "Messages go to standard error as 'precipconv: FILE: line N: reason'; one line\n"
      "of summary per file goes to standard output (to standard error with -o -).\n"
      "\n"
      "Exit status:\n"
      "  0  every file was converted (or skipped, with --skip-existing)\n"
      "  1  one or more files failed (conversion error, unreadable input, output\n"
      "     that cannot be written), or the output folder cannot be made\n"
      "  2  usage error (unknown option, missing value, -o with several inputs);\n"
      "     nothing is written\n";
  return text;
}

// The compiler joins adjacent literals, so PRECIPCONV_VERSION has to be defined as a quoted
// string.
std::string version_text() { return "precipconv " PRECIPCONV_VERSION "\n"; }

}  // namespace precipconv
