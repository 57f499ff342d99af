// Many files at once: the outputs and the summaries do not depend on the
// number of jobs, and each summary comes in the order of the inputs.
#include "command_line/job_pool.h"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "support/command_line_run.h"
#include "support/in_process.h"
#include "support/program_spawn.h"
#include "support/sample_inputs.h"

namespace precipconv::testing {
namespace {

// Jobs that end in the reverse of their order are still finished in order,
// each once, one at a time.
TEST(JobPool, FinishesInTheOrderOfTheJobs) {
  constexpr std::size_t count = 40;
  std::vector<std::atomic<int>> runs(count);
  std::vector<std::size_t> finished;
  std::atomic<int> finishing{0};
  run_jobs(
      count, 8,
      [&](std::size_t i) {
        // Job 0 sleeps 8 ms and job 39 only 0.2 ms, so among jobs running together the later ones
        // tend to end first and have to wait for their turn to finish.
        std::this_thread::sleep_for(std::chrono::microseconds(200 * (count - i)));
        ++runs[i];
      },
      [&](std::size_t i) {
        // Two finishing calls at the same time would bring the counter to 2. The push below takes
        // no lock and relies on these calls not overlapping.
        EXPECT_EQ(++finishing, 1);
        EXPECT_EQ(runs[i].load(), 1);
        finished.push_back(i);
        --finishing;
      });
  std::vector<std::size_t> expected(count);
  for (std::size_t i = 0; i < count; ++i) expected[i] = i;
  EXPECT_EQ(finished, expected);
  for (const std::atomic<int>& ran : runs) EXPECT_EQ(ran.load(), 1);
}

// A small generator of its own, so every run makes the same files.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  // Gives 0 to limit - 1; the limit must be above 0.
  int below(int limit) {
    state_ = state_ * 6364136223846793005u + 1442695040888963407u;
    // The low bits of such a generator repeat in short cycles, so the upper 31 bits are used; they
    // also fit an int.
    return static_cast<int>((state_ >> 33) % static_cast<std::uint64_t>(limit));
  }

 private:
  std::uint64_t state_;
};

std::string storm_file(Random& random) {
  std::string text = "Storm file\r\n";
  const int storms = 1 + random.below(6);
  for (int s = 0; s < storms; ++s) {
    const int values = 1 + random.below(6);
    // Never shorter than the number of values: 6 values last 6 to 35 hours.
    const int duration = values + random.below(30);
    char header[32];
    // The first storm alone carries a year, 50 to 89; later headers have 0 there. Every number
    // fits its column, so a header takes 18 characters and the closing null.
    std::snprintf(header, sizeof header, "%2d%2d%2d%2d%4d%4d\r\n", s == 0 ? 50 + random.below(40) : 0,
                  1 + random.below(12), 1 + random.below(28), 1 + random.below(24), values, duration);
    text += header;
    for (int v = 0; v < values; ++v) text += std::to_string(random.below(40)) + "\r\n";
  }
  return text;
}

std::string earthinfo_file(Random& random) {
  std::string text;
  const int month = 1 + random.below(12);
  // The limit is drawn again on each pass, so the file ends at the first draw below the day. Day 1
  // always passes and day 29 never does.
  for (int day = 1; day <= 1 + random.below(28); ++day) {
    text += "417945|COOP|HOURLY|HPCP|" + std::string(month < 10 ? "0" : "") + std::to_string(month) + "/" +
            (day < 10 ? "0" : "") + std::to_string(day) + "/1994|";
    // Summed in whole hundredths, so the total is exact: 105 is written as 1.05.
    int total = 0;
    for (int hour = 0; hour < 24; ++hour) {
      const int amount = random.below(4) == 0 ? random.below(30) : 0;
      total += amount;
      text += "0." + std::string(amount < 10 ? "0" : "") + std::to_string(amount) + "||";
    }
    const int stated = random.below(10) == 0 ? total + 1 : total;  // now and then a warning
    text += std::to_string(stated / 100) + "." + (stated % 100 < 10 ? "0" : "") + std::to_string(stated % 100) + "||\r\n";
  }
  return text;
}

std::string noaa_file(Random& random) {
  const int month = 1 + random.below(12);
  std::string text = "4 1985 " + std::to_string(month) + " 1985 " + std::to_string(month) + "\r\n";
  // Days advance by 1 to 5 and stop at 28, which every month has.
  for (int day = 1; day <= 28; day += 1 + random.below(5)) {
    text += "8 985 " + std::to_string(month) + " " + std::to_string(day) + "\r\n";
    // The first hour is at most 5, so each day has at least one hour record before the hour 25
    // record that closes it.
    for (int hour = 1 + random.below(5); hour <= 24; hour += 1 + random.below(8))
      text += "9 " + std::to_string(hour) + " " + std::to_string(random.below(50)) + "\r\n";
    text += "9 25 0\r\n";
  }
  return text + "10\r\n";
}

// Every 17th file has an error half-way.
std::string input_file(std::size_t index, Random& random) {
  std::string text = index % 3 == 0 ? storm_file(random) : index % 3 == 1 ? earthinfo_file(random) : noaa_file(random);
  // Indexes 5, 22, 39 and so on up to 294: 18 of the 300 files are damaged, in all three formats.
  if (index % 17 == 5) text.insert(text.size() / 2, "?");
  return text;
}

// Puts messages in an order that does not depend on which job wrote first, so two runs can be
// compared. Repeated lines are kept, so a message given twice still counts as a difference.
std::vector<std::string> sorted_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

TEST(Jobs, OneJobAndEightJobsGiveTheSameBytes) {
  constexpr std::size_t file_count = 300;
  const TempDir folder;
  // One generator feeds all the files in turn, so a changed number of draws in one file changes
  // every file after it.
  Random random(20261224);
  std::vector<std::string> inputs;
  std::filesystem::create_directory("in");
  for (std::size_t i = 0; i < file_count; ++i) {
    inputs.push_back("in/station" + std::to_string(i) + ".txt");
    write_file(inputs.back(), input_file(i, random));
  }
  for (const char* summary : {"text", "json"}) {
    SCOPED_TRACE(summary);
    // Both runs write into "out", so that the summaries name the same outputs.
    std::vector<CommandLineRun> runs;
    for (const char* jobs : {"1", "8"}) {
      std::vector<std::string> arguments = {"-j", jobs, "--summary", summary, "--output-dir", "out"};
      arguments.insert(arguments.end(), inputs.begin(), inputs.end());
      std::filesystem::create_directory("out");
      runs.push_back(run_command_line_in_process(arguments));
      // Moving the folder away gives the next run an empty one and keeps both results for the
      // comparison.
      std::filesystem::rename("out", std::string("out") + jobs);
    }
    EXPECT_EQ(runs[0].exit_status, 1) << "some files fail";
    EXPECT_EQ(runs[1].exit_status, runs[0].exit_status);
    // Standard output must match in order as well, while standard error below is compared sorted.
    // EXPECT_TRUE keeps a failure from printing both long texts.
    EXPECT_TRUE(runs[1].stdout_bytes == runs[0].stdout_bytes);
    EXPECT_TRUE(sorted_lines(runs[1].stderr_bytes) == sorted_lines(runs[0].stderr_bytes));
    // Without a warning among the inputs, the comparison of messages would cover only errors.
    EXPECT_NE(runs[0].stderr_bytes.find("warning: "), std::string::npos);
    const std::vector<std::string> one = files_in("out1");
    EXPECT_EQ(files_in("out8"), one);
    // Guards against two equal but nearly empty folders: with all 18 damaged files failing, 282
    // outputs remain, above the bound of 270.
    EXPECT_GT(one.size(), file_count * 9 / 10);
    for (const std::string& name : one) ASSERT_TRUE(read_file("out8/" + name) == read_file("out1/" + name)) << name;
    // The next summary form renames to the same two names, which fails while they are folders with
    // files in them.
    std::filesystem::remove_all("out1");
    std::filesystem::remove_all("out8");
  }
}

// More jobs than the open-file limit allows: the jobs are fitted to the
// limit, with a warning, and every file converts.
TEST(Jobs, FittedToTheOpenFileLimit) {
  const TempDir folder;
  std::vector<std::string> arguments = {"-q", "-j", "15"};
  for (int i = 0; i < 40; ++i) {
    arguments.push_back("s" + std::to_string(i) + ".txt");
    write_file(arguments.back(), noaa_sample);
  }
  SpawnSettings settings;
  // The shell lowers its own limit and the program inherits it. The program arrives as $0 and its
  // arguments as $@; exec puts it in the shell's place, so the status waited for is its own.
  settings.prefix = {"sh", "-c", "ulimit -n 40 && exec \"$0\" \"$@\" 2>errors"};
  const int status = wait_for(spawn_program(arguments, settings));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // The whole file is compared, so a failure to open any input or output would show here as an
  // extra line.
  EXPECT_EQ(read_file("errors"), "precipconv: warning: --jobs 15 lowered to 2 by the limit of 40 open files (ulimit -n)\n");
  for (int i = 0; i < 40; ++i) {
    const std::string input = "s" + std::to_string(i) + ".txt";
    EXPECT_EQ(read_file("s" + std::to_string(i) + ".day").substr(0, input.size() + 1), input + " ") << input;
  }
}

}  // namespace
}  // namespace precipconv::testing
