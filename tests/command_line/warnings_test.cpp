// The readers' warnings on the command line: each with its numbers, the first
// few of each kind per file on standard error (all with --verbose), and the
// counts per kind in the summaries.
#include <gtest/gtest.h>

#include <string>

#include "support/command_line_run.h"
#include "support/in_process.h"
#include "support/sample_inputs.h"

namespace precipconv::testing {
namespace {

// Five days, 11 to 15 June 1994, each stating 0.70 for hours that add up to 0.68.
std::string five_mismatched_days() {
  std::string text;
  for (const char day : {'1', '2', '3', '4', '5'}) {
    std::string line(earthinfo_sample_total_mismatch);
    line[line.find("06/11") + 4] = day;
    text += line;
  }
  return text;
}

std::string warning_line(int line, const char* date) {
  return "precipconv: ei.txt: line " + std::to_string(line) + ": warning: incorrect total on " + date +
         ": the hours add up to 68, the stated total is 70 (hundredths of an inch)\n";
}

TEST(Warnings, FirstFewPerKindThenHowManyMoreAndCountsInTheSummaries) {
  const TempDir folder;
  write_file("ei.txt", five_mismatched_days());

  const CommandLineRun run = run_command_line_in_process({"ei.txt"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.stderr_bytes, warning_line(1, "19940611") + warning_line(2, "19940612") +
                                  warning_line(3, "19940613") +
                                  "precipconv: ei.txt: warning: 2 more warnings of kind 'incorrect total' not shown "
                                  "(--verbose shows all)\n");
  EXPECT_EQ(run.stdout_bytes,
            "ei.txt: 19940611 to 19940615: days with precipitation 5, dry 0, missing 0, warnings: incorrect total 5\n");

  const CommandLineRun verbose = run_command_line_in_process({"-v", "-q", "ei.txt"});
  EXPECT_EQ(verbose.stderr_bytes, warning_line(1, "19940611") + warning_line(2, "19940612") +
                                      warning_line(3, "19940613") + warning_line(4, "19940614") +
                                      warning_line(5, "19940615"));

  const CommandLineRun json = run_command_line_in_process({"-q", "--summary", "json", "ei.txt"});
  EXPECT_NE(json.stdout_bytes.find("\"warnings\":{\"dates_out_of_sync\":0,\"incorrect_total\":5}"), std::string::npos)
      << json.stdout_bytes;
}

}  // namespace
}  // namespace precipconv::testing
