// A standard descriptor closed when the program starts: no file the program
// opens may take its place, so that summaries, messages and prompts never end
// up in an output.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/in_process.h"
#include "support/program_spawn.h"
#include "support/sample_inputs.h"

namespace precipconv::testing {
namespace {

TEST(StandardDescriptors, ClosedOnesTakeNoOutput) {
  for (const int closed : {1, 2}) {
    SCOPED_TRACE(closed);
    const TempDir folder;
    std::vector<std::string> arguments = {"-j", "8"};
    for (int i = 0; i < 40; ++i) {
      const std::string name = "a" + std::to_string(i) + ".txt";
      // Every fifth input fails, for messages on standard error.
      write_file(name, i % 5 == 0 ? storm_sample_bad_value : noaa_sample);
      arguments.push_back(name);
    }
    SpawnSettings settings;
    settings.prefix = {"sh", "-c", closed == 1 ? "exec \"$0\" \"$@\" 2>/dev/null" : "exec \"$0\" \"$@\" >/dev/null"};
    settings.closed = {closed};
    const int status = wait_for(spawn_program(arguments, settings));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    const std::string expected_days = read_file("a1.day").substr(66);
    for (int i = 1; i < 40; ++i) {
      if (i % 5 == 0) continue;
      const std::string output = read_file("a" + std::to_string(i) + ".day");
      EXPECT_EQ(output.substr(66), expected_days) << i;
      EXPECT_EQ(output.find("precipconv"), std::string::npos) << i;
    }
  }
}

TEST(StandardDescriptors, DialogueWithClosedOutputWritesTheSameFile) {
  const TempDir folder;
  write_file("in.txt", earthinfo_sample);
  const std::string answers = "in.txt\n2\nout.txt\nStation 42\n\n";
  const RunResult reference = run_in_process(answers);
  ASSERT_EQ(reference.exit_status, 0) << reference.stderr_bytes;
  const std::string expected = read_file("out.txt");
  std::filesystem::remove("out.txt");
  write_file("answers", answers);
  // The dialogue reads its answers from standard input, which the shell
  // redirection in the prefix gives it.
  SpawnSettings settings;
  settings.prefix = {"sh", "-c", "exec \"$0\" <answers >&-"};
  const int status = wait_for(spawn_program({}, settings));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(read_file("out.txt"), expected);
}

}  // namespace
}  // namespace precipconv::testing
