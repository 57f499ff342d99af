// Safe outputs: an output appears whole or not at all. A conversion that fails
// after it has written part of its output leaves an existing output as it was
// and no temporary file; an interrupt removes the temporary files too.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "command_line/command_line.h"
#include "command_line/safe_output.h"
#include "support/command_line_run.h"
#include "support/in_process.h"
#include "support/memory_file.h"
#include "support/program_spawn.h"

namespace precipconv::testing {
namespace {

constexpr std::string_view old_output = "old output\r\n";

// A storm of 720 wet hours from 1 July 1948 whose value `bad_value` (1 to 720)
// is not a number, or none when 0: some 30 days are written before it.
std::string long_storm(int bad_value) {
  std::string text = "Long storm\r\n48 7 1 1 720 720\r\n";
  for (int value = 1; value <= 720; ++value) text += value == bad_value ? "x\r\n" : "5\r\n";
  return text;
}

// 1991 with every day wet; day record `bad_day` (1 to 365) holds a year field
// that does not convert, or none when 0.
std::string wet_year(int bad_day) {
  std::string text = "4 1991 1 1991 12\r\n";
  for (int day = 1; day <= 31; ++day) {
    text += "8 " + std::string(day == bad_day ? "91" : "991") + " 1 " + std::to_string(day) + "\r\n9 3 7\r\n9 25 0\r\n";
  }
  return text;
}

bool no_temporary_file(const std::filesystem::path& folder) {
  for (const std::string& name : files_in(folder))
    if (name.find(".tmp-") != std::string::npos) return false;
  return true;
}

TEST(SafeOutput, FailureHalfWayLeavesTheOldOutputAndNoTemporaryFile) {
  struct FailingCase {
    const char* what;
    std::string input;
    std::vector<std::string> options;
    std::string message_start;
  };
  const std::vector<FailingCase> cases = {
      {"a storm value that is not a number", long_storm(700), {"-t", "1"},
       "precipconv: in.txt: line 702: conversion error 2: "},
      {"a day that does not convert", wet_year(30), {"-t", "3"}, "precipconv: in.txt: line 89: conversion error 3: "},
      {"a run-time error of the reader", wet_year(0) + "8 991 2 x\r\n", {"-t", "3"},
       "precipconv: in.txt: line 95: run-time error F6101: READ(in.txt)"},
  };
  for (const FailingCase& row : cases) {
    SCOPED_TRACE(row.what);
    const TempDir folder;
    write_file("in.txt", row.input);
    write_file("out.day", old_output);
    std::vector<std::string> arguments = row.options;
    for (const char* argument : {"-q", "-o", "out.day", "in.txt"}) arguments.emplace_back(argument);
    const CommandLineRun run = run_command_line_in_process(arguments);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.stderr_bytes.substr(0, row.message_start.size()), row.message_start) << run.stderr_bytes;
    EXPECT_EQ(read_file("out.day"), old_output);
    EXPECT_TRUE(no_temporary_file(folder.path()));
  }
}

// A converted output replaces the old one with its mode kept; a new one
// gets its mode from the umask. A link as output keeps the link. Both ways
// of making the new file: unnamed, and named beside the target.
TEST(SafeOutput, SuccessReplacesTheOutputKeepingItsMode) {
  for (const bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed" : "named");
    const TempDir folder;
    write_file("in.txt", long_storm(0));
    write_file("out.day", old_output);
    ::chmod("out.day", 0604);
    const mode_t previous_umask = ::umask(027);
    const CommandLineRun run = run_command_line_on({"-q", "-d", "Long storm", "-o", "out.day", "in.txt"}, 0, unnamed);
    const CommandLineRun fresh = run_command_line_on({"-q", "-o", "new.day", "in.txt"}, 0, unnamed);
    ::umask(previous_umask);
    EXPECT_EQ(run.exit_status, 0) << run.stderr_bytes;
    EXPECT_EQ(fresh.exit_status, 0) << fresh.stderr_bytes;
    const std::string bytes = read_file("out.day");
    EXPECT_EQ(bytes.substr(0, 66), "Long storm" + std::string(54, ' ') + "\r\n");
    std::string days;
    for (int day = 1; day <= 30; ++day) {
      days += "1948 7 " + std::to_string(day);
      for (int hour = 1; hour <= 24; ++hour) days += " 5";
      days += "\r\n";
    }
    EXPECT_EQ(bytes.substr(66), days);
    struct stat status {};
    ASSERT_EQ(::stat("out.day", &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0604U);
    ASSERT_EQ(::stat("new.day", &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640U);
    EXPECT_TRUE(no_temporary_file(folder.path()));

    std::filesystem::create_directory("data");
    std::filesystem::create_symlink("data/real.day", "link.day");
    EXPECT_EQ(run_command_line_on({"-q", "-o", "link.day", "in.txt"}, 0, unnamed).exit_status, 0);
    EXPECT_EQ(run_command_line_on({"-q", "-o", "link.day", "in.txt"}, 0, unnamed).exit_status, 0);
    EXPECT_TRUE(std::filesystem::is_symlink("link.day"));
    EXPECT_EQ(read_file("data/real.day").substr(0, 6), "in.txt");
    EXPECT_TRUE(no_temporary_file(folder.path()));
  }
}

// Standard output closed at its other end: the summary cannot be written, the
// run goes on to its end (exit status 1) and every output is whole.
TEST(SafeOutput, ClosedStandardOutputIsAFailedWrite) {
  const TempDir folder;
  write_file("a.txt", long_storm(0));
  write_file("b.txt", wet_year(0));
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);
  std::vector<std::string> texts = {"precipconv", "-j", "1", "a.txt", "b.txt"};
  std::vector<char*> argv;
  for (std::string& text : texts) argv.push_back(text.data());
  const MemoryFile errors("stderr");
  CommandLineStreams streams;
  streams.output_fd = ends[1];
  streams.error_fd = errors.fd();
  EXPECT_EQ(run_command_line(static_cast<int>(argv.size()), argv.data(), streams), 1);
  ::close(ends[1]);
  EXPECT_EQ(errors.contents(), "precipconv: standard output: cannot write the summary\n");
  EXPECT_EQ(read_file("a.day").substr(0, 5), "a.txt");
  EXPECT_EQ(read_file("b.day").substr(0, 5), "b.txt");
  EXPECT_TRUE(no_temporary_file(folder.path()));
}

// Whether the child holds a file of `folder` open other than `input`: its
// output on its way, named or not.
bool writes_into(pid_t child, const std::filesystem::path& folder, const std::string& input) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(child) + "/fd", error)) {
    const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
    if (!error && target.starts_with(folder.string() + "/") && !target.ends_with(input)) return true;
  }
  return false;
}

// The program interrupted while it converts from a pipe that is still open,
// its output's folder renamed meanwhile: it ends by the signal, and neither a
// temporary file nor a changed output is left.
TEST(SafeOutput, InterruptRemovesTheTemporaryFile) {
  for (const bool unnamed : {true, false}) {
    for (const int signal_number : {SIGINT, SIGTERM, SIGQUIT, SIGUSR1, SIGALRM}) {
      SCOPED_TRACE(std::string(unnamed ? "unnamed, " : "named, ") + std::to_string(signal_number));
      const TempDir folder;
      std::filesystem::create_directory("outdir");
      write_file("outdir/out.day", old_output);
      ASSERT_EQ(::mkfifo("in.fifo", 0600), 0);
      const int writer = ::open("in.fifo", O_RDWR | O_CLOEXEC);
      ASSERT_GE(writer, 0);
      const std::string start = wet_year(0);
      ASSERT_EQ(::write(writer, start.data(), start.size()), static_cast<ssize_t>(start.size()));

      SpawnSettings settings;
      // No core file for SIGQUIT.
      settings.prefix = {"sh", "-c", std::string("ulimit -c 0; ") + (unnamed ? "" : "PRECIPCONV_UNNAMED_FILES=off ") +
                                         "exec \"$0\" \"$@\""};
      const pid_t child = spawn_program({"-q", "-t", "3", "-o", "outdir/out.day", "in.fifo"}, settings);
      ASSERT_GT(child, 0);
      bool writing = false;
      for (int wait = 0; wait < 500 && !writing; ++wait) {
        writing = unnamed ? writes_into(child, folder.path() / "outdir", "in.fifo") : !no_temporary_file("outdir");
        if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      EXPECT_TRUE(writing);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the conversion is waiting for the pipe
      std::filesystem::rename("outdir", "moved");
      ::kill(child, signal_number);
      const int status = wait_for(child);
      ::close(writer);
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
      EXPECT_EQ(files_in("moved"), std::vector<std::string>{"out.day"});
      EXPECT_EQ(read_file("moved/out.day"), old_output);
    }
  }
}

// A run removes the temporary files that a killed run left beside its
// outputs, and only those: not one that a run still going holds locked, not
// one of another output or another user.
TEST(SafeOutput, TemporaryFilesOfKilledRunsAreRemoved) {
  const TempDir folder;
  write_file("in.txt", wet_year(0));
  for (const char* name : {"out.day.tmp-Abc123", "out.day.tmp-InUse1", "other.day.tmp-Abc123", "out.day.tmp-toolong",
                           "out.day.tmp-Theirs"})
    write_file(name, "left\r\n");
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown("out.day.tmp-Theirs", 4242, 4242), 0);
  }
  const int in_use = ::open("out.day.tmp-InUse1", O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(in_use, LOCK_EX), 0);
  const CommandLineRun run = run_command_line_in_process({"-q", "-t", "3", "-o", "out.day", "in.txt"});
  ::close(in_use);
  EXPECT_EQ(run.exit_status, 0) << run.stderr_bytes;
  std::vector<std::string> expected = {"in.txt", "other.day.tmp-Abc123", "out.day", "out.day.tmp-InUse1"};
  if (root) expected.push_back("out.day.tmp-Theirs");
  expected.push_back("out.day.tmp-toolong");
  EXPECT_EQ(files_in(folder.path()), expected);
}

// Two outputs go in place both or neither: after the first is in place, an
// undo puts back the file it replaced, or removes it where there was none,
// and leaves no temporary file; a drop keeps the new one.
TEST(SafeOutput, ACommitInTwoStepsCanBeUndone) {
  struct Row {
    bool old_file;
    bool undo;
    const char* expected;  // the output's content at the end; null for none
  };
  const Row rows[] = {
      {true, true, "old output\r\n"}, {false, true, nullptr}, {true, false, "new\n"}, {false, false, "new\n"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.old_file ? "old file, " : "no file, ") + (row.undo ? "undone" : "kept"));
    const TempDir folder;
    if (row.old_file) write_file("a.day", old_output);
    TemporaryFiles temporaries;
    SafeOutput output(temporaries, "a.day");
    std::string error;
    ASSERT_TRUE(output.open(error)) << error;
    const int fd = output.descriptor_for_writer();
    ASSERT_EQ(::write(fd, "new\n", 4), 4);
    ::close(fd);
    ASSERT_TRUE(output.prepare_commit(false, error)) << error;
    ASSERT_TRUE(output.keep_replaced(error)) << error;
    ASSERT_TRUE(output.finish_commit(false, error)) << error;
    EXPECT_EQ(read_file("a.day"), "new\n");
    if (row.undo)
      output.undo_commit();
    else
      output.drop_replaced();
    if (row.expected != nullptr) {
      EXPECT_EQ(read_file("a.day"), row.expected);
      EXPECT_EQ(files_in(folder.path()), std::vector<std::string>{"a.day"});
    } else {
      EXPECT_TRUE(files_in(folder.path()).empty());
    }
  }
}

}  // namespace
}  // namespace precipconv::testing
