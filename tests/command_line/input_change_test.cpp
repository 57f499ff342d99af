// An input cut short while the program reads it is no converted file: the
// file fails and the old output stays.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/in_process.h"
#include "support/long_inputs.h"
#include "support/program_spawn.h"

namespace precipconv::testing {
namespace {

// How far the child has read its descriptor of `input`; -1 while it has none.
long long read_position(pid_t child, const std::string& input) {
  const std::string process = "/proc/" + std::to_string(child);
  std::error_code error;
  // With the error code, a process folder that cannot be opened gives an empty loop, and so -1,
  // instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(process + "/fd", error)) {
    // The slash makes the whole file name match, not just its ending. A link that cannot be read
    // gives an empty path and is passed over.
    if (!std::filesystem::read_symlink(entry.path(), error).string().ends_with("/" + input)) continue;
    const std::string info = read_file(process + "/fdinfo/" + entry.path().filename().string());
    const std::size_t at = info.find("pos:");
    return at == std::string::npos ? -1 : std::stoll(info.substr(at + 4));
  }
  return -1;
}

TEST(InputChange, InputCutShortWhileReadFails) {
  const TempDir folder;
  const std::string input = earthinfo_years(1900, 120);
  write_file("big.txt", input);
  write_file("out.day", "old output\r\n");
  const int errors = ::open("errors", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  SpawnSettings settings;
  settings.standard_error = errors;
  const pid_t child = spawn_program({"-q", "-t", "2", "-o", "out.day", "big.txt"}, settings);
  ASSERT_GT(child, 0);
  long long position = -1;
  // Polls without sleeping until the position is above 0, since 0 means opened but not yet read.
  // The limit on tries ends the loop if the child is never seen reading.
  for (int wait = 0; wait < 100000 && position <= 0; ++wait) position = read_position(child, "big.txt");
  ::kill(child, SIGSTOP);
  int status = 0;
  // SIGSTOP takes effect some time after it is sent; WUNTRACED makes this wait return once the
  // child has stopped, so the file is not cut under a running reader.
  ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
  // Asked again because the child may have read on between the last poll and the stop.
  position = read_position(child, "big.txt");
  const bool reading = position > 0 && static_cast<std::size_t>(position) < input.size();
  std::filesystem::resize_file("big.txt", input.size() / 2);
  ::kill(child, SIGCONT);
  status = wait_for(child);
  ::close(errors);
  // Skipped only here, after the child was continued and waited for, so that no stopped process
  // stays behind.
  if (!reading) GTEST_SKIP() << "the program read the whole input before it could be cut (at " << position << ")";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_EQ(read_file("errors"), "precipconv: big.txt: changed while it was read: " + std::to_string(input.size()) +
                                     " bytes when opened, " + std::to_string(input.size() / 2) + " bytes at the end\n");
  EXPECT_EQ(read_file("out.day"), "old output\r\n");
}

}  // namespace
}  // namespace precipconv::testing
