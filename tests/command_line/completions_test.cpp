// The shell completions offer every long option that --help lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "command_line/options.h"
#include "support/in_process.h"

namespace precipconv::testing {
namespace {

// "--type", "--output", ...: the long options at the start of --help's lines.
std::vector<std::string> long_options_of_help() {
  std::vector<std::string> options;
  const std::string help = help_text();
  for (std::size_t at = help.find("\n  "); at != std::string::npos; at = help.find("\n  ", at + 1)) {
    const std::size_t dashes = help.find("--", at);
    if (dashes == std::string::npos || dashes > at + 8) continue;
    const std::size_t end = help.find_first_of(" =[\n", dashes);
    options.push_back(help.substr(dashes, end - dashes));
  }
  return options;
}

TEST(Completions, OfferEveryLongOption) {
  const std::vector<std::string> options = long_options_of_help();
  ASSERT_GE(options.size(), 10U);
  const std::filesystem::path folder = std::filesystem::path(PRECIPCONV_SOURCE_DIR) / "completions";
  for (const char* file : {"precipconv.bash", "_precipconv", "precipconv.fish"}) {
    const std::string text = read_file(folder / file);
    for (const std::string& option : options) {
      // fish names long options without their dashes: -l type.
      const bool offered = text.find(option) != std::string::npos ||
                           text.find("-l " + option.substr(2) + " ") != std::string::npos;
      EXPECT_TRUE(offered) << file << " lacks " << option;
    }
  }
}

}  // namespace
}  // namespace precipconv::testing
