#pragma once
// Which output each input gets, and the refusals that come before anything is
// written: an output that is an input, and two inputs with one output.
#include <string>
#include <vector>

#include "command_line/options.h"

namespace precipconv {

// The output file of one input: `--output`, or the input's name with the
// extension of the output format (.day, .csv or .nc; added when there is
// none; a .gz, .zst or .zstd goes first), beside the input or in
// `--output-dir`.
std::string output_name_for(const std::string& input, const CommandLineOptions& options);

std::string_view output_extension(OutputFormat format);

// The description of an input's output when none is given: the input's file
// name without its folder; blank for standard input.
std::string default_description(const std::string& input);

// The first line as the dialogue keeps it: what comes before a line end,
// padded with blanks or cut to 64 characters.
std::string description_line(const std::string& description);

// The picture of an output (--plot): --plot=FILE, or the output's name with
// the extension .svg (station.day gives station.svg).
std::string picture_name_for(const std::string& output, const CommandLineOptions& options);

// A file that a run writes, and the index of the input it comes from.
struct PlannedOutput {
  std::string name;
  std::size_t input;
};

// Empty when the outputs may be written; otherwise why not. An output (or a
// picture) that is the same file as any input (by another path or a link
// too), or the same file as another output, is refused.
std::string check_outputs(const std::vector<std::string>& inputs, const std::vector<PlannedOutput>& outputs);

}  // namespace precipconv
