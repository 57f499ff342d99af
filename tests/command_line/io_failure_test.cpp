// A failed read or write is reported as the system says it, as a failure of
// the file, never as bad data or a run-time error number.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "command_line/command_line.h"
#include "support/command_line_run.h"
#include "support/file_size_limit.h"
#include "support/in_process.h"
#include "support/long_inputs.h"
#include "support/memory_file.h"

namespace precipconv::testing {
namespace {

// This process's memory read at address 0: a read that fails (EIO).
TEST(IoFailure, ReadErrorIsNoDataError) {
  for (const char* type : {"1", "2", "3"}) {
    SCOPED_TRACE(type);
    const TempDir folder;
    const CommandLineRun run = run_command_line_in_process({"-q", "-t", type, "-o", "out.day", "/proc/self/mem"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.stderr_bytes, "precipconv: /proc/self/mem: cannot read: Input/output error\n");
    EXPECT_TRUE(files_in(folder.path()).empty());
  }
}

TEST(IoFailure, WriteErrorsGiveTheSystemsReason) {
  const TempDir folder;
  write_file("in.txt", earthinfo_years(1990, 3));
  if (std::filesystem::exists("/dev/full")) {
    const CommandLineRun full = run_command_line_in_process({"-q", "-o", "/dev/full", "in.txt"});
    EXPECT_EQ(full.exit_status, 1);
    EXPECT_EQ(full.stderr_bytes, "precipconv: /dev/full: cannot write: No space left on device\n");
  }
  CommandLineRun too_large;
  {
    const FileSizeLimit limit(4096);
    too_large = run_command_line_in_process({"-q", "-o", "out.day", "in.txt"});
  }
  EXPECT_EQ(too_large.exit_status, 1);
  EXPECT_EQ(too_large.stderr_bytes, "precipconv: out.day: cannot write: File too large\n");
  EXPECT_EQ(files_in(folder.path()), std::vector<std::string>{"in.txt"});

  // Standard output a pipe whose reader is gone.
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
  ::close(ends[0]);
  std::vector<std::string> texts = {"precipconv", "-q", "-o", "-", "in.txt"};
  std::vector<char*> argv;
  for (std::string& text : texts) argv.push_back(text.data());
  const MemoryFile errors("stderr");
  CommandLineStreams streams;
  streams.output_fd = ends[1];
  streams.error_fd = errors.fd();
  EXPECT_EQ(run_command_line(static_cast<int>(argv.size()), argv.data(), streams), 1);
  ::close(ends[1]);
  EXPECT_EQ(errors.contents(), "precipconv: -: cannot write: Broken pipe\n");
}

}  // namespace
}  // namespace precipconv::testing
