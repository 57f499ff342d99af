// The program killed at random moments of its run, single file and eight at a
// time: after each kill every output is its old content or the complete new
// one. A caught signal leaves no temporary file; SIGKILL leaves one only with
// named temporary files, or with unnamed ones in the instant between the link
// and the rename of a replace (then it is a whole output); and the next run
// removes those.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/command_line_run.h"
#include "support/in_process.h"
#include "support/long_inputs.h"
#include "support/program_spawn.h"

namespace precipconv::testing {
namespace {

constexpr std::string_view old_output = "old output\r\n";

struct Files {
  std::vector<std::string> inputs;
  std::map<std::string, std::string> new_outputs;  // by output name in out/
};

// Inputs in in/, their converted outputs (made once, by a whole run) to
// compare with.
Files make_inputs(int count, int years) {
  Files files;
  std::filesystem::create_directory("in");
  std::filesystem::create_directory("reference");
  std::vector<std::string> arguments = {"-q", "-t", "2", "--output-dir", "reference"};
  for (int i = 0; i < count; ++i) {
    files.inputs.push_back("in/s" + std::to_string(i) + ".txt");
    write_file(files.inputs.back(), earthinfo_years(1950 + i, years));
    arguments.push_back(files.inputs.back());
  }
  EXPECT_EQ(run_command_line_in_process(arguments).exit_status, 0);
  for (int i = 0; i < count; ++i) {
    const std::string name = "s" + std::to_string(i) + ".day";
    files.new_outputs[name] = read_file("reference/" + name);
  }
  return files;
}

// Half the outputs exist with old contents, half do not; temporary files that
// a kill left stay.
void reset_outputs(const Files& files) {
  std::filesystem::create_directory("out");
  int i = 0;
  for (const auto& [name, bytes] : files.new_outputs) {
    if (i++ % 2 == 0) {
      write_file("out/" + name, old_output);
    } else {
      std::filesystem::remove("out/" + name);
    }
  }
}

enum class Temporaries { none, whole, any };

// Every output old or new, as it was or whole; the temporary files as
// `allowed` says. Returns the number of temporary files.
int check_outputs(const Files& files, Temporaries allowed) {
  int temporaries = 0;
  for (const std::string& name : files_in("out")) {
    const std::size_t mark = name.find(".tmp-");
    if (mark == std::string::npos) {
      const auto found = files.new_outputs.find(name);
      EXPECT_NE(found, files.new_outputs.end()) << name;
      if (found == files.new_outputs.end()) continue;
      const std::string bytes = read_file("out/" + name);
      EXPECT_TRUE(bytes == old_output || bytes == found->second) << name << " is neither old nor whole";
      continue;
    }
    ++temporaries;
    EXPECT_NE(allowed, Temporaries::none) << "temporary file left: " << name;
    if (allowed == Temporaries::whole) {
      EXPECT_EQ(read_file("out/" + name), files.new_outputs.at(name.substr(0, mark))) << name;
    }
  }
  return temporaries;
}

// Whether the file system of the current folder makes unnamed files; where it
// does not, the program falls back to named ones.
bool unnamed_files_here() {
  const int fd = ::open(".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

std::vector<std::string> arguments_for(const Files& files, const char* jobs) {
  std::vector<std::string> arguments = {"-q", "-t", "2", "-j", jobs, "--output-dir", "out"};
  arguments.insert(arguments.end(), files.inputs.begin(), files.inputs.end());
  return arguments;
}

// How long a whole run takes, to kill within it.
std::chrono::microseconds run_length(const std::vector<std::string>& arguments, const SpawnSettings& settings) {
  const auto start = std::chrono::steady_clock::now();
  wait_for(spawn_program(arguments, settings));
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
}

struct KillCase {
  const char* what;
  int files;
  int years;
  const char* jobs;
};

constexpr KillCase kill_cases[] = {{"one file", 1, 60, "1"}, {"many files, eight at a time", 48, 3, "8"}};

TEST(FaultInjection, SigkillAtRandomMomentsLeavesOldOrWholeOutputs) {
  std::mt19937 random(20270102);
  for (const KillCase& row : kill_cases) {
    for (const bool unnamed : {true, false}) {
      SCOPED_TRACE(std::string(row.what) + (unnamed ? ", unnamed files" : ", named files"));
      const TempDir folder;
      const Files files = make_inputs(row.files, row.years);
      SpawnSettings settings;
      if (!unnamed) settings.prefix = {"env", "PRECIPCONV_UNNAMED_FILES=off"};
      const std::vector<std::string> arguments = arguments_for(files, row.jobs);
      reset_outputs(files);
      const auto length = run_length(arguments, settings);
      for (int kill = 0; kill < 30; ++kill) {
        reset_outputs(files);
        const pid_t child = spawn_program(arguments, settings);
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % static_cast<unsigned>(length.count() + 1)));
        ::kill(child, SIGKILL);
        wait_for(child);
        check_outputs(files, unnamed && unnamed_files_here() ? Temporaries::whole : Temporaries::any);
      }
      const int status = wait_for(spawn_program(arguments, settings));
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
      check_outputs(files, Temporaries::none);
      for (const auto& [name, bytes] : files.new_outputs) EXPECT_EQ(read_file("out/" + name), bytes) << name;
    }
  }
}

// Every signal that ends the process and can be caught, at a random moment of
// a run of eight files at a time: the process ends by it, every output is old
// or whole, no temporary file is left, and no file reports a failure of its
// own after the signal.
TEST(FaultInjection, CaughtSignalsLeaveNoTemporaryFile) {
  std::mt19937 random(20270103);
  const TempDir folder;
  const Files files = make_inputs(48, 3);
  const std::vector<std::string> arguments = arguments_for(files, "8");
  for (const bool unnamed : {true, false}) {
    SpawnSettings settings;
    // No core file for SIGQUIT.
    settings.prefix = {"sh", "-c",
                       std::string("ulimit -c 0; ") + (unnamed ? "" : "PRECIPCONV_UNNAMED_FILES=off ") +
                           "exec \"$0\" \"$@\" 2>errors"};
    reset_outputs(files);
    const auto length = run_length(arguments, settings);
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM}) {
      for (int kill = 0; kill < 4; ++kill) {
        SCOPED_TRACE(std::string(unnamed ? "unnamed files, signal " : "named files, signal ") +
                     std::to_string(signal_number));
        reset_outputs(files);
        const pid_t child = spawn_program(arguments, settings);
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % static_cast<unsigned>(length.count() + 1)));
        ::kill(child, signal_number);
        const int status = wait_for(child);
        check_outputs(files, Temporaries::none);
        if (WIFSIGNALED(status)) {
          EXPECT_EQ(WTERMSIG(status), signal_number);
          EXPECT_EQ(read_file("errors"), "");
        } else {
          EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "ended before the signal, or not at all";
        }
      }
    }
  }
}

}  // namespace
}  // namespace precipconv::testing
