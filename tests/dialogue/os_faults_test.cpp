// Faults of the operating system met by whole conversions: an output file that
// cannot take what is written (a full device, a file size limit, a read-only
// file or file system), and a console that cannot be written. Each is the
// run-time error of the table with exit status 1, reported once, and what was
// written before the fault stays in the file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "dialogue/conversion_dialogue.h"
#include "support/conversion_texts.h"
#include "support/file_size_limit.h"
#include "support/in_process.h"

namespace precipconv {
namespace {

using testing::FileSizeLimit;
using testing::one_pass;
using testing::read_file;
using testing::run_in_process;
using testing::stop_line;
using testing::TempDir;
using testing::write_file;

constexpr std::string_view summary_title = "File Conversion Complete";

std::string report(std::string_view number, std::string_view operation, std::string_view unit,
                   std::string_view message) {
  return "\r\nrun-time error F" + std::string(number) + ": " + std::string(operation) + "(" + std::string(unit) +
         ")\r\n- " + std::string(message) + "\r\n";
}

// An Earth Info file of `days` days (28 to a month), each with 0.05 inches in
// hour 1: every day is written, about 60 bytes each.
std::string earthinfo_days(int days) {
  std::string text;
  for (int i = 0; i < days; ++i) {
    char date[16];
    std::snprintf(date, sizeof date, "%02d/%02d/%04d", i / 28 % 12 + 1, i % 28 + 1, 1950 + i / 336);
    text += "050843|COOP|HOURLY|HPCP|";
    text += date;
    text += "|0.05||";
    for (int hour = 2; hour <= 24; ++hour) text += "0.00||";
    text += "0.05||\r\n";
  }
  return text;
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

TEST(OutputDeviceFull, SmallOutputFailsWhenWrittenOutAtTheEndOfThePass) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  TempDir dir;
  write_file("in.txt", earthinfo_days(3));
  const testing::RunResult run = run_in_process(one_pass("2", "/dev/full"));
  EXPECT_EQ(run.exit_status, 1);
  // The conversion ran to its summary; the buffered records failed at the close.
  EXPECT_TRUE(contains(run.stdout_bytes, summary_title));
  EXPECT_FALSE(contains(run.stdout_bytes, stop_line));
  EXPECT_EQ(run.stderr_bytes, report("6422", "CLOSE", "/dev/full", "no space left on device"));
}

// A reader that stops at bad data: the stop line, then the close's report of
// what could not be written out.
TEST(OutputDeviceFull, AStopAtBadDataIsFollowedByTheFailedClose) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  TempDir dir;
  write_file("in.txt", "050843|COOP|HOURLY|HPCP|13/04/1948|0.01||\r\n");
  const testing::RunResult run = run_in_process(one_pass("2", "/dev/full"));
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_TRUE(contains(run.stdout_bytes, "File Conversion Error, Code =")) << run.stdout_bytes;
  EXPECT_TRUE(contains(run.stdout_bytes, stop_line));
  EXPECT_EQ(run.stderr_bytes, report("6422", "CLOSE", "/dev/full", "no space left on device"));
}

TEST(OutputDeviceFull, BigOutputFailsAtABufferWriteDuringTheConversion) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  TempDir dir;
  write_file("in.txt", earthinfo_days(20000));  // about 1.2 MB of records
  const testing::RunResult run = run_in_process(one_pass("2", "/dev/full"));
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_FALSE(contains(run.stdout_bytes, summary_title));
  EXPECT_EQ(run.stderr_bytes, report("6422", "WRITE", "/dev/full", "no space left on device"));
}

// Standard output on a full device: the prompts cannot be shown, so the
// program ends with the run-time error when the first prompt is written out
// (before the first read), having opened nothing.
TEST(ConsoleDeviceFull, TheFirstPromptEndsTheProgram) {
  TempDir dir;
  write_file("in.txt", earthinfo_days(3));
  write_file("answers.txt", one_pass("2", "out.txt"));
  const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  if (full < 0) GTEST_SKIP() << "no /dev/full";
  ConsoleStreams streams;
  streams.input_fd = open("answers.txt", O_RDONLY | O_CLOEXEC);
  streams.output_fd = full;
  streams.error_fd = open("errors.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(streams.input_fd, 0);
  ASSERT_GE(streams.error_fd, 0);
  const int exit_status = run_program(streams);
  close(streams.input_fd);
  close(streams.output_fd);
  close(streams.error_fd);
  EXPECT_EQ(exit_status, 1);
  EXPECT_EQ(read_file("errors.txt"), report("6422", "WRITE", "CON", "no space left on device"));
  EXPECT_FALSE(std::filesystem::exists("out.txt"));
}

// A console that fills up during a conversion (its trace lines, under a file
// size limit): the record that cannot be written ends the conversion there,
// with the console's run-time error, and the output keeps the days before.
TEST(ConsoleFileSizeLimit, TheConsoleRecordThatCannotBeWrittenEndsTheConversion) {
  TempDir dir;
  constexpr int days = 2000;
  write_file("in.txt", earthinfo_days(days));
  constexpr rlim_t limit = 40000;
  testing::RunResult run;
  {
    FileSizeLimit size_limit(limit);
    run = run_in_process(one_pass("-2", "out.txt"));
  }
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.stderr_bytes, report("6422", "WRITE", "CON", "no space left on device"));
  EXPECT_EQ(run.stdout_bytes.size(), limit);
  const std::string kept = read_file("out.txt");
  const auto records = std::count(kept.begin(), kept.end(), '\n');
  EXPECT_GT(records, 1);
  EXPECT_LT(records, days / 2);
}

// The full output of a conversion, then the same conversion under a file size
// limit: the file keeps exactly the bytes that fitted, a prefix of the full
// output, and the run-time error names the output file. The limit also holds
// for the memory files of the console, so it stays above what the console
// shows.
struct LimitCase {
  const char* name;
  int days;
  rlim_t limit;
  bool must_fail_at_write;  // the output is far beyond any buffer: it fails before the close
};

TEST(OutputFileSizeLimit, WhatWasWrittenBeforeTheFailureStays) {
  const LimitCase cases[] = {
      {"big output: the failure surfaces during the conversion", 20000, 300000, true},
      {"blocks written behind the conversion before the one beyond the limit", 20000, 1000000, true},
      {"small output: the failure surfaces when the output is written out", 500, 20000, false},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    write_file("in.txt", earthinfo_days(c.days));
    const testing::RunResult full = run_in_process(one_pass("2", "full.txt"));
    ASSERT_EQ(full.exit_status, 0);
    const std::string expected = read_file("full.txt");
    ASSERT_GT(expected.size(), c.limit);

    testing::RunResult run;
    testing::RunResult run_without_lanes;
    std::string kept_without_lanes;
    {
      FileSizeLimit limit(c.limit);
      // The fast lanes build day records in the output buffer: the file's
      // writes, and so where the failure surfaces, must be those of the
      // general path.
      ProgramSettings general_path;
      general_path.fast_lanes = false;
      run_without_lanes = run_in_process(one_pass("2", "out.txt"), false, general_path);
      kept_without_lanes = read_file("out.txt");
      std::filesystem::remove("out.txt");
      run = run_in_process(one_pass("2", "out.txt"));
    }
    EXPECT_EQ(run.stdout_bytes, run_without_lanes.stdout_bytes);
    EXPECT_EQ(run.stderr_bytes, run_without_lanes.stderr_bytes);
    EXPECT_EQ(read_file("out.txt"), kept_without_lanes);
    EXPECT_EQ(run.exit_status, 1);
    const std::string kept = read_file("out.txt");
    EXPECT_EQ(kept.size(), c.limit);
    EXPECT_EQ(kept, expected.substr(0, c.limit));
    const bool at_close = run.stderr_bytes == report("6422", "CLOSE", "out.txt", "no space left on device");
    const bool at_write = run.stderr_bytes == report("6422", "WRITE", "out.txt", "no space left on device");
    EXPECT_TRUE(at_close || at_write) << run.stderr_bytes;
    EXPECT_EQ(contains(run.stdout_bytes, summary_title), at_close);
    if (c.must_fail_at_write) {
      EXPECT_TRUE(at_write);
    }
    EXPECT_FALSE(contains(run.stdout_bytes, stop_line));
  }
}

constexpr std::string_view old_contents = "Records of an earlier run\r\n";

// The file is refused at the first write, when it would be cut off: its old
// contents stay.
void expect_read_only_failure(const testing::RunResult& run, std::string_view unit) {
  EXPECT_EQ(run.exit_status, 1);
  const bool at_write = run.stderr_bytes ==
                        report("6421", "WRITE", unit, "file read-only or locked against writing");
  const bool at_close = run.stderr_bytes ==
                        report("6421", "CLOSE", unit, "file read-only or locked against writing");
  EXPECT_TRUE(at_write || at_close) << run.stderr_bytes;
  EXPECT_FALSE(contains(run.stdout_bytes, stop_line));
}

TEST(ReadOnlyOutput, FileWithoutWritePermissionKeepsItsContents) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes to files without write permission";
  TempDir dir;
  write_file("in.txt", earthinfo_days(3));
  write_file("out.txt", old_contents);
  ASSERT_EQ(chmod("out.txt", 0444), 0);
  const testing::RunResult run = run_in_process(one_pass("2", "out.txt"));
  expect_read_only_failure(run, "out.txt");
  EXPECT_EQ(read_file("out.txt"), old_contents);
}

// Root writes to any file, but not on a read-only file system: the test
// directory is bound read-only onto itself in a mount namespace of this
// process.
class ReadOnlyBind {
 public:
  explicit ReadOnlyBind(const std::filesystem::path& dir) : dir_(dir) {
    if (unshare(CLONE_NEWNS) != 0) return;
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return;
    if (mount(dir_.c_str(), dir_.c_str(), nullptr, MS_BIND, nullptr) != 0) return;
    bound_ = true;
    ready_ = mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    // The current directory is still the one beneath the mount: enter the mount.
    ready_ = ready_ && chdir(dir_.c_str()) == 0;
  }
  ~ReadOnlyBind() {
    if (!bound_) return;
    if (chdir("/") == 0 && umount2(dir_.c_str(), MNT_DETACH) == 0 && chdir(dir_.c_str()) == 0) return;
    ADD_FAILURE() << "the read-only bind mount could not be undone";
  }
  ReadOnlyBind(const ReadOnlyBind&) = delete;
  ReadOnlyBind& operator=(const ReadOnlyBind&) = delete;
  bool ready() const { return ready_; }

 private:
  std::filesystem::path dir_;
  bool bound_ = false;
  bool ready_ = false;
};

TEST(ReadOnlyOutput, FileOnReadOnlyFileSystemKeepsItsContents) {
  TempDir dir;
  write_file("in.txt", earthinfo_days(3));
  write_file("out.txt", old_contents);
  testing::RunResult run;
  {
    ReadOnlyBind read_only(dir.path());
    if (!read_only.ready()) GTEST_SKIP() << "no mount namespace for a read-only bind mount";
    // A new file cannot be made there: a failed open, then the next pass
    // refuses the existing file at its first write.
    run = run_in_process("in.txt\n2\nnew.txt\nin.txt\n2\nout.txt\nStation 7\n\n");
  }
  EXPECT_TRUE(contains(run.stdout_bytes, "\r\nFile Conversion Error\r\n")) << run.stdout_bytes;
  expect_read_only_failure(run, "out.txt");
  EXPECT_EQ(read_file("out.txt"), old_contents);
  EXPECT_FALSE(std::filesystem::exists("new.txt"));
}

}  // namespace
}  // namespace precipconv
