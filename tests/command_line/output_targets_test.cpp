// Where an output goes: links in shared folders, files of other users, files
// that are not plain files (streams, pipes) and names as long as the file
// system allows.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/command_line_run.h"
#include "support/in_process.h"
#include "support/program_spawn.h"
#include "support/sample_inputs.h"

namespace precipconv::testing {
namespace {

// Users that exist only as numbers: root may give files to them and run as them.
constexpr uid_t other_user = 4242;
constexpr uid_t third_user = 4343;

constexpr std::string_view private_text = "private\n";

bool setpriv_found() { return ::access("/usr/bin/setpriv", X_OK) == 0 || ::access("/bin/setpriv", X_OK) == 0; }

std::string converted_bytes() {
  write_file("reference.txt", noaa_sample);
  EXPECT_EQ(run_command_line_in_process({"-q", "-d", "station.txt", "-o", "reference.day", "reference.txt"}).exit_status, 0);
  return read_file("reference.day");
}

std::string read_pipe(int fd) {
  std::string bytes;
  char block[4096];
  for (ssize_t got; (got = ::read(fd, block, sizeof block)) > 0;) bytes.append(block, static_cast<std::size_t>(got));
  return bytes;
}

mode_t mode_of(const char* name) {
  struct stat status {};
  return ::stat(name, &status) == 0 ? status.st_mode & 07777 : 0;
}

// A link that another user planted in a sticky folder everyone may write to
// is not followed, as the kernel would not follow it either; the links that
// the kernel follows are followed.
TEST(OutputTargets, LinksInSharedFoldersFollowTheKernelsRule) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to make a link owned by another user";
  struct Row {
    const char* what;
    mode_t folder_mode;
    uid_t folder_owner;
    uid_t link_owner;
    bool followed;
  };
  const Row rows[] = {
      {"another user's link in a sticky shared folder", 01777, 0, other_user, false},
      {"the user's own link there", 01777, 0, 0, true},
      {"the folder owner's link", 01777, other_user, other_user, true},
      {"another user's link, folder not sticky", 0777, 0, other_user, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const TempDir folder;
    const std::string expected = converted_bytes();
    // The same link as a folder on the output's way.
    std::filesystem::create_directory("private_folder");
    std::filesystem::create_directory("shared_folders");
    ::chmod("shared_folders", row.folder_mode);
    ASSERT_EQ(::chown("shared_folders", row.folder_owner, row.folder_owner), 0);
    std::filesystem::create_directory_symlink("../private_folder", "shared_folders/out");
    ASSERT_EQ(::lchown("shared_folders/out", row.link_owner, row.link_owner), 0);
    write_file("station.txt", noaa_sample);
    const CommandLineRun through_folder =
        run_command_line_in_process({"-q", "--output-dir", "shared_folders/out", "station.txt"});
    EXPECT_EQ(std::filesystem::exists("private_folder/station.day"), row.followed);
    if (!row.followed) {
      EXPECT_EQ(through_folder.exit_status, 1);
      EXPECT_EQ(through_folder.stderr_bytes,
                "precipconv: shared_folders/out/station.day: its folder shared_folders/out is a link of another "
                "user in a folder that everyone may write to (sticky); not followed\n");
    }

    std::filesystem::create_directory("private");
    write_file("private/config", private_text);
    ::chmod("private/config", 0600);
    std::filesystem::create_directory("shared");
    ::chmod("shared", row.folder_mode);
    ASSERT_EQ(::chown("shared", row.folder_owner, row.folder_owner), 0);
    std::filesystem::create_symlink("../private/config", "shared/station.day");
    ASSERT_EQ(::lchown("shared/station.day", row.link_owner, row.link_owner), 0);
    write_file("station.txt", noaa_sample);
    const CommandLineRun run = run_command_line_in_process({"-q", "--output-dir", "shared", "station.txt"});
    if (row.followed) {
      EXPECT_EQ(run.exit_status, 0) << run.stderr_bytes;
      EXPECT_EQ(read_file("private/config"), expected);
    } else {
      EXPECT_EQ(run.exit_status, 1);
      EXPECT_EQ(run.stderr_bytes,
                "precipconv: shared/station.day: is a link of another user in a folder that everyone may write to "
                "(sticky); not followed\n");
      EXPECT_EQ(read_file("private/config"), private_text);
    }
    EXPECT_EQ(mode_of("private/config"), 0600U);
    EXPECT_TRUE(std::filesystem::is_symlink("shared/station.day"));
  }
}

// A replaced file keeps its owner and group where the user may give them.
TEST(OutputTargets, ReplaceKeepsOwnerAndGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to give a file to another user";
  for (const bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed" : "named");
    const TempDir folder;
    write_file("in.txt", noaa_sample);
    write_file("out.day", private_text);
    ASSERT_EQ(::chown("out.day", other_user, third_user), 0);
    ::chmod("out.day", 0640);
    EXPECT_EQ(run_command_line_on({"-q", "-o", "out.day", "in.txt"}, 0, unnamed).exit_status, 0);
    struct stat status {};
    ASSERT_EQ(::stat("out.day", &status), 0);
    EXPECT_EQ(status.st_uid, other_user);
    EXPECT_EQ(status.st_gid, third_user);
    EXPECT_EQ(status.st_mode & 07777, 0640U);
    EXPECT_EQ(read_file("out.day").substr(0, 6), "in.txt");
  }
}

// Run as another user in a folder that user may write to: a read-only file
// of root's is refused as the dialogue refuses it; the user's own file is
// replaced and stays the user's.
TEST(OutputTargets, FileTheUserMayNotWriteIsNotReplaced) {
  if (::geteuid() != 0 || !setpriv_found())
    GTEST_SKIP() << "needs root and setpriv, to run the program as a second user";
  const TempDir folder;
  ::chmod(".", 0755);
  std::filesystem::create_directory("shared");
  ::chmod("shared", 0777);
  write_file("in.txt", noaa_sample);
  write_file("shared/roots.day", private_text);
  ::chmod("shared/roots.day", 0444);
  write_file("shared/own.day", private_text);
  ASSERT_EQ(::chown("shared/own.day", other_user, other_user), 0);
  ::chmod("shared/own.day", 0600);
  const int errors = ::open("errors", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  ASSERT_GE(errors, 0);
  SpawnSettings settings;
  settings.standard_error = errors;
  const std::string user = std::to_string(other_user);
  settings.prefix = {"setpriv", "--reuid=" + user, "--regid=" + user, "--clear-groups"};
  const int refused = wait_for(spawn_program({"-q", "-o", "shared/roots.day", "in.txt"}, settings));
  const int replaced = wait_for(spawn_program({"-q", "-o", "shared/own.day", "in.txt"}, settings));
  ::close(errors);
  EXPECT_TRUE(WIFEXITED(refused) && WEXITSTATUS(refused) == 1) << refused;
  EXPECT_TRUE(WIFEXITED(replaced) && WEXITSTATUS(replaced) == 0) << replaced;
  EXPECT_EQ(read_file("errors"), "precipconv: shared/roots.day: cannot replace: Permission denied\n");
  EXPECT_EQ(read_file("shared/roots.day"), private_text);
  EXPECT_EQ(read_file("shared/own.day").substr(0, 6), "in.txt");
  struct stat status {};
  ASSERT_EQ(::stat("shared/own.day", &status), 0);
  EXPECT_EQ(status.st_uid, other_user);
  EXPECT_EQ(status.st_mode & 07777, 0600U);
  EXPECT_EQ(files_in("shared"), (std::vector<std::string>{"own.day", "roots.day"}));
}

// /dev/stdout and /dev/fd/N are written straight, whatever they are: the
// summary then goes to standard error.
TEST(OutputTargets, DescriptorNamesAreWrittenStraight) {
  const TempDir folder;
  write_file("station.txt", noaa_sample);
  const std::string expected = converted_bytes();
  const std::string summary = "station.txt: 19910901 to 19910930: days with precipitation 1, dry 29, missing 0\n";

  const CommandLineRun to_stdout = run_command_line_in_process({"-o", "/dev/stdout", "station.txt"});
  EXPECT_EQ(to_stdout.exit_status, 0) << to_stdout.stderr_bytes;
  EXPECT_EQ(to_stdout.stdout_bytes, expected);
  EXPECT_EQ(to_stdout.stderr_bytes, summary);

  int data[2];
  int picture[2];
  ASSERT_EQ(::pipe2(data, O_CLOEXEC), 0);
  ASSERT_EQ(::pipe2(picture, O_CLOEXEC), 0);
  ::fcntl(picture[1], F_SETPIPE_SZ, 1 << 20);
  const CommandLineRun to_pipes = run_command_line_in_process(
      {"-q", "-o", "/dev/fd/" + std::to_string(data[1]), "--plot=/proc/self/fd/" + std::to_string(picture[1]),
       "station.txt"});
  ::close(data[1]);
  ::close(picture[1]);
  EXPECT_EQ(to_pipes.exit_status, 0) << to_pipes.stderr_bytes;
  EXPECT_EQ(read_pipe(data[0]), expected);
  EXPECT_NE(read_pipe(picture[0]).find("<svg"), std::string::npos);
  ::close(data[0]);
  ::close(picture[0]);

  // The program itself, its standard output a pipe, and a file the shell
  // opened, which must not be replaced behind the shell's back.
  SpawnSettings settings;
  settings.prefix = {"sh", "-c",
                     "\"$0\" -o /dev/stdout station.txt 2>piped.err | cat >piped.day && "
                     "exec \"$0\" -o /dev/stdout station.txt >log 2>log.err"};
  const int status = wait_for(spawn_program({}, settings));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(read_file("piped.day"), expected);
  EXPECT_EQ(read_file("piped.err"), summary);
  EXPECT_EQ(read_file("log"), expected);
  EXPECT_EQ(read_file("log.err"), summary);
}

// Names up to the file system's limit of 255 bytes, new and replaced, by
// either way of making the file.
TEST(OutputTargets, NamesUpToTheLimitAreWritten) {
  const TempDir folder;
  write_file("in.txt", noaa_sample);
  for (const bool unnamed : {true, false}) {
    for (const std::size_t length : {244U, 245U, 250U, 255U}) {
      SCOPED_TRACE(std::to_string(length) + (unnamed ? " unnamed" : " named"));
      const std::string name = std::string(length - 4, 'n') + ".day";
      std::filesystem::remove(name);
      for (int run = 0; run < 2; ++run) {
        const CommandLineRun converted = run_command_line_on({"-q", "-o", name, "in.txt"}, 0, unnamed);
        EXPECT_EQ(converted.exit_status, 0) << converted.stderr_bytes;
        EXPECT_EQ(read_file(name).substr(0, 6), "in.txt");
      }
    }
  }
  EXPECT_EQ(files_in(".").size(), 5U);
}

}  // namespace
}  // namespace precipconv::testing
