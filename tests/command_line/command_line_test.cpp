// The command line as a whole, run in-process: exit statuses, messages,
// summaries and the files that a run leaves.
#include "command_line/command_line.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/command_line_run.h"
#include "support/file_size_limit.h"
#include "support/in_process.h"
#include "support/sample_inputs.h"

namespace precipconv::testing {
namespace {

constexpr std::string_view try_help = "Try 'precipconv --help' for more information.\n";

// A folder with one input of each format, a bad one, an unknown file and an
// old output.
void write_inputs() {
  write_file("st.txt", storm_sample);
  write_file("bad.txt", storm_sample_bad_value);
  write_file("ei.txt", earthinfo_sample);
  write_file("no.txt", noaa_sample);
  write_file("notes.txt", "just some words\n");
  write_file("old.day", "old bytes\r\n");
  write_file("con", noaa_sample);
}

std::string shown(const std::vector<std::string>& arguments) {
  std::string text;
  for (const std::string& argument : arguments) text += "[" + argument + "] ";
  return text;
}

struct UsageCase {
  std::vector<std::string> arguments;
  std::string error;  // the first line of standard error, after "precipconv: "
};

// Usage errors: status 2, the reason and the hint on standard error, nothing
// on standard output, and no file written or changed.
TEST(CommandLine, UsageErrorsWriteNothingAndExitWithTwo) {
  const std::vector<UsageCase> cases = {
      {{"--bogus", "st.txt"}, "unknown option '--bogus'"},
      {{"-x", "st.txt"}, "unknown option '-x'"},
      {{"st.txt", "-o"}, "option '-o' needs a value"},
      {{"st.txt", "--output"}, "option '--output' needs a value"},
      {{"--jobs"}, "option '--jobs' needs a value"},
      {{"--quiet=yes", "st.txt"}, "option '--quiet' takes no value"},
      {{"--help=x"}, "option '--help' takes no value"},
      {{"--qu=1", "st.txt"}, "option '--quiet' takes no value"},
      {{"--out", "x.day", "st.txt"}, "option '--out' is ambiguous; possibilities: '--output' '--output-dir'"},
      {{"--t", "3", "st.txt"}, "option '--t' is ambiguous; possibilities: '--type' '--trace'"},
      {{"--outputs=x", "st.txt"}, "unknown option '--outputs'"},
      {{"--=x", "st.txt"}, "unknown option '--'"},
      {{}, "no INPUT given"},
      {{"-q"}, "no INPUT given"},
      {{"-o", "x.day", "st.txt", "no.txt"}, "--output takes one INPUT, not 2"},
      {{"-o", "x.day", "--output-dir", "out", "st.txt"}, "--output and --output-dir exclude each other"},
      {{"-t", "4", "st.txt"}, "--type must be 1 (storm), 2 (earthinfo), 3 (noaa) or auto (names in any case), not '4'"},
      {{"--type=", "st.txt"}, "--type must be 1 (storm), 2 (earthinfo), 3 (noaa) or auto (names in any case), not ''"},
      {{"-j", "0", "st.txt"}, "--jobs must be a number from 1 to 256, not '0'"},
      {{"-j", "257", "st.txt"}, "--jobs must be a number from 1 to 256, not '257'"},
      {{"-j", "2x", "st.txt"}, "--jobs must be a number from 1 to 256, not '2x'"},
      {{"--summary", "xml", "st.txt"}, "--summary must be text or json, not 'xml'"},
      {{"-"}, "standard input (-) as INPUT needs --output"},
      {{"st.txt", "./st.txt"}, "the inputs st.txt and ./st.txt would have one output ./st.day"},
      {{"st.day"}, "the output st.day would be the input st.day"},
      {{"-o", "st.txt", "st.txt"}, "the output st.txt would be the input st.txt"},
      {{"-o", "no.txt", "st.txt", "--", "no.txt"}, "--output takes one INPUT, not 2"},
      {{"old.day"}, "the output old.day would be the input old.day"},
      {{"no.txt", "no.day"}, "the output no.day would be the input no.day"},
      // lnk.day is a link to ei.day, which does not exist yet.
      {{"ei.txt", "lnk.txt"}, "the inputs ei.txt and lnk.txt would have one output lnk.day"},
      {{"-o", "lnk.day", "ei.day"}, "the output lnk.day would be the input ei.day"},
      {{"--plot=x.svg", "st.txt", "no.txt"}, "--plot=FILE takes one INPUT, not 2"},
      {{"--plot=", "st.txt"}, "--plot= needs a file name"},
      {{"--plot", "-o", "-", "no.txt"}, "--plot with -o - needs a file name: --plot=FILE"},
      {{"--plot", "-o", "x.svg", "no.txt"}, "the output and the picture of no.txt would be one file x.svg"},
      {{"--plot=no.txt", "no.txt"}, "the output no.txt would be the input no.txt"},
      // Descriptors that the run was not given would name files it opens itself.
      {{"--plot=/dev/fd/900", "st.txt"}, "/dev/fd/900 names descriptor 900, which the program was not given"},
      {{"-o", "/proc/self/fd/901", "st.txt"},
       "/proc/self/fd/901 names descriptor 901, which the program was not given"},
      {{"-o", "x.day", "/dev/fd/902"}, "/dev/fd/902 names descriptor 902, which the program was not given"},
  };
  for (const UsageCase& row : cases) {
    SCOPED_TRACE(shown(row.arguments));
    const TempDir folder;
    write_inputs();
    std::filesystem::create_symlink("ei.day", "lnk.day");
    const std::vector<std::string> before = files_in(folder.path());
    const CommandLineRun run = run_command_line_in_process(row.arguments);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.stderr_bytes, "precipconv: " + row.error + "\n" + std::string(try_help));
    EXPECT_EQ(run.stdout_bytes, "");
    EXPECT_EQ(files_in(folder.path()), before);
    EXPECT_EQ(read_file("old.day"), "old bytes\r\n");
  }
}

// Standard streams that were closed when the program started: a run that
// would read or write them is refused, the rest of the run's files too.
TEST(CommandLine, ClosedStandardStreamsAreRefusedNotTakenAsEmpty) {
  const TempDir folder;
  write_inputs();
  const testing::ClosedStreams output_closed{false, true};
  const CommandLineRun to_output = testing::run_command_line_on({"-o", "-", "no.txt"}, 0, true, output_closed);
  EXPECT_EQ(to_output.exit_status, 2);
  EXPECT_EQ(to_output.stderr_bytes,
            "precipconv: standard output is closed; nothing can be written to it\n" + std::string(try_help));
  const testing::ClosedStreams input_closed{true, false};
  const CommandLineRun from_input = testing::run_command_line_on({"-t", "3", "-o", "x.day", "-"}, 0, true, input_closed);
  EXPECT_EQ(from_input.exit_status, 2);
  EXPECT_EQ(from_input.stderr_bytes,
            "precipconv: standard input is closed; nothing to read from -\n" + std::string(try_help));
  EXPECT_FALSE(std::filesystem::exists("x.day"));
  // Files of their own are converted as ever.
  EXPECT_EQ(testing::run_command_line_on({"-q", "no.txt"}, 0, true, {true, true}).exit_status, 0);
}

struct RunCase {
  std::vector<std::string> arguments;
  int status;
  std::string stdout_bytes;
  std::string stderr_bytes;
  std::vector<std::string> outputs;  // the .day files afterwards, old.day aside
};

TEST(CommandLine, StatusMessagesAndSummaries) {
  constexpr std::string_view notes_reason =
      "cannot tell the format: the first lines, from 'just some words', fit no storm file (1), Earth Info file (2) "
      "or NOAA file (3); give --type only if it is one";
  const std::string noaa_summary = "no.txt: 19910901 to 19910930: days with precipitation 1, dry 29, missing 0\n";
  const std::vector<RunCase> cases = {
      {{"no.txt"}, 0, noaa_summary, "", {"no.day"}},
      {{"-t", "3", "-q", "no.txt"}, 0, "", "", {"no.day"}},
      {{"-t", "noaa", "--output-dir", "sub", "no.txt"}, 0, noaa_summary, "", {"sub/no.day"}},
      {{"-t", "NOAA", "-q", "no.txt"}, 0, "", "", {"no.day"}},
      {{"--type=Earth-Info", "-q", "ei.txt"}, 0, "", "", {"ei.day"}},
      {{"-t", "K7", "-q", "st.txt"},
       0,
       "",
       "precipconv: st.txt: line 6: warning: dates out of sync: the storm header gives 19480705 hour 1, the series "
       "stands at 19480704 hour 9\n",
       {"st.day"}},
      {{"st.txt", "ei.txt", "no.txt"},
       0,
       "st.txt: 19480704 to 19480704: days with precipitation 1, dry 0, missing 0, warnings: dates out of sync 1\n"
       "ei.txt: 19940611 to 19940611: days with precipitation 1, dry 0, missing 0\n" +
           noaa_summary + "3 files: 3 converted\n",
       "precipconv: st.txt: line 6: warning: dates out of sync: the storm header gives 19480705 hour 1, the series "
       "stands at 19480704 hour 9\n",
       {"ei.day", "no.day", "st.day"}},
      // One failed file does not stop the others.
      // (one job: the messages of several jobs come in the order they are found)
      {{"-j", "1", "missing.txt", "notes.txt", "no.txt"},
       1,
       "missing.txt: not converted: cannot open: No such file or directory\n"
       "notes.txt: not converted: " + std::string(notes_reason) + "\n" +
           noaa_summary + "3 files: 1 converted, 2 failed\n",
       "precipconv: missing.txt: cannot open: No such file or directory\n"
       "precipconv: notes.txt: " + std::string(notes_reason) + "\n",
       {"no.day"}},
      {{"-q", "bad.txt"},
       1,
       "",
       "precipconv: bad.txt: line 4: conversion error 2: storm value record is not a number, in 'x'\n",
       {}},
      {{"-q", "sub"}, 1, "", "precipconv: sub: is a folder, not a file\n", {}},
      {{"-n", "-q", "-o", "old.day", "no.txt"}, 1, "", "precipconv: old.day: exists; not replaced (--no-clobber)\n", {}},
      // The output folder is made, with its parents, or the run fails once.
      {{"--output-dir", "new/folder", "-q", "no.txt", "ei.txt"}, 0, "", "", {"new/folder/ei.day", "new/folder/no.day"}},
      {{"--output-dir", "no.txt/folder", "no.txt", "ei.txt"},
       1,
       "",
       "precipconv: no.txt/folder: cannot make the output folder: Not a directory\n",
       {}},
      {{"-q", "-o", "sub", "no.txt"}, 1, "", "precipconv: sub: is a folder, not a file\n", {}},
      // No console unit here: a file named like the console is a file.
      {{"-q", "con", "-o", "con.day"}, 0, "", "", {"con.day"}},
      {{"-q", "--trace", "no.txt"},
       0,
       "",
       "no.txt: starting year = 1991, month =  9\nno.txt:   ending year = 1991, month =  9\n"
       "no.txt:        1991           9           3\n",
       {"no.day"}},
  };
  for (const RunCase& row : cases) {
    SCOPED_TRACE(shown(row.arguments));
    const TempDir folder;
    write_inputs();
    std::filesystem::create_directory("sub");
    const CommandLineRun run = run_command_line_in_process(row.arguments);
    EXPECT_EQ(run.exit_status, row.status);
    EXPECT_EQ(run.stdout_bytes, row.stdout_bytes);
    EXPECT_EQ(run.stderr_bytes, row.stderr_bytes);
    std::vector<std::string> outputs;
    for (const std::string& name : files_in(folder.path()))
      if (name.ends_with(".day") && name != "old.day") outputs.push_back(name);
    EXPECT_EQ(outputs, row.outputs);
    EXPECT_EQ(read_file("old.day"), "old bytes\r\n");
  }
}

// Two different files whose names agree in their first 81 characters, or
// differ in letter case only, convert one into the other.
TEST(CommandLine, NamesAlikeButDifferentFiles) {
  const TempDir folder;
  write_inputs();
  const std::string long_folder(90, 'f');
  std::filesystem::create_directory(long_folder);
  write_file(long_folder + "/no.txt", noaa_sample);
  const CommandLineRun long_names = run_command_line_in_process({"-q", long_folder + "/no.txt"});
  EXPECT_EQ(long_names.exit_status, 0) << long_names.stderr_bytes;
  EXPECT_EQ(read_file(long_folder + "/no.day").substr(0, 6), "no.txt");
  const CommandLineRun other_case = run_command_line_in_process({"-q", "con", "-o", "CON"});
  EXPECT_EQ(other_case.exit_status, 0) << other_case.stderr_bytes;
  EXPECT_EQ(read_file("CON").substr(0, 3), "con");
}

// --plot: a picture beside each output (or into --output-dir, or named by
// --plot=FILE), only for a conversion that succeeded; a type-2 day whose total
// does not match its hours is marked.
TEST(CommandLine, PicturesOfConvertedRecords) {
  const TempDir folder;
  write_inputs();
  std::filesystem::create_directory("sub");
  const CommandLineRun run = run_command_line_in_process({"-q", "--plot", "--output-dir", "sub", "no.txt", "ei.txt"});
  EXPECT_EQ(run.exit_status, 0) << run.stderr_bytes;
  for (const char* picture : {"sub/no.svg", "sub/ei.svg"})
    EXPECT_TRUE(read_file(picture).starts_with("<?xml")) << picture;
  EXPECT_NE(read_file("sub/no.svg").find("data-date=\"19910903\""), std::string::npos);

  write_file("mismatch.txt", earthinfo_sample_total_mismatch);
  const CommandLineRun marked = run_command_line_in_process({"-q", "--plot=marked.svg", "mismatch.txt"});
  EXPECT_EQ(marked.exit_status, 0) << marked.stderr_bytes;
  EXPECT_NE(read_file("marked.svg").find("class=\"marked\""), std::string::npos);

  const std::vector<std::string> before = files_in(folder.path());
  const CommandLineRun failed = run_command_line_in_process({"-q", "--plot=bad.svg", "-o", "bad.day", "bad.txt"});
  EXPECT_EQ(failed.exit_status, 1);
  EXPECT_EQ(files_in(folder.path()), before);
}

// A picture that cannot be written fails its conversion as a unit: status 1,
// the picture named with the reason, neither the picture nor the output kept.
TEST(CommandLine, APictureThatCannotBeWrittenKeepsNothing) {
  const TempDir folder;
  // Fifty years of one wet day: a daily file of two records, a picture of a
  // cell for each of 18 262 days (megabytes).
  write_file("long.txt", "4 1901 1 1950 12\r\n8 901 1 1\r\n9 1 5\r\n9 25 5\r\n10\r\n");
  const std::vector<std::string> before = files_in(folder.path());
  CommandLineRun run;
  {
    const FileSizeLimit limit(64 * 1024);
    run = run_command_line_in_process({"-q", "--plot", "-o", "long.day", "long.txt"});
  }
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.stderr_bytes, "precipconv: long.svg: cannot write: File too large\n");
  EXPECT_EQ(files_in(folder.path()), before);
}

TEST(CommandLine, HelpAndVersion) {
  const TempDir folder;
  const CommandLineRun help = run_command_line_in_process({"--help"});
  EXPECT_EQ(help.exit_status, 0);
  for (const char* option : {"--type", "--output ", "--output-dir", "--description", "--no-clobber", "--trace", "--plot",
                             "--jobs", "--quiet", "--summary", "--help", "--version", "--skip-existing", "--verbose",
                             "Exit status"})
    EXPECT_NE(help.stdout_bytes.find(option), std::string::npos) << option;
  EXPECT_EQ(help.stderr_bytes, "");
  const CommandLineRun version = run_command_line_in_process({"--version"});
  EXPECT_EQ(version.exit_status, 0);
  EXPECT_EQ(version.stdout_bytes, "precipconv 1.0\n");
}

// Standard input and output as "-": the daily file on standard output, the
// summary on standard error. The description is padded, or cut at a line end
// or at 64 characters.
TEST(CommandLine, StandardStreamsAndDescriptions) {
  const TempDir folder;
  const CommandLineRun run = run_command_line_in_process({"-t", "3", "-d", "Station 7", "-o", "-", "-"}, noaa_sample);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.stdout_bytes,
            "Station 7" + std::string(55, ' ') + "\r\n1991 9 3 0 0 0 0 12 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\r\n");
  EXPECT_EQ(run.stderr_bytes, "-: 19910901 to 19910930: days with precipitation 1, dry 29, missing 0\n");

  const CommandLineRun piped = run_command_line_in_process({"-q", "-o", "-", "-"}, noaa_sample);
  EXPECT_EQ(piped.exit_status, 0) << "standard input that is a file can be read twice: " << piped.stderr_bytes;
  EXPECT_EQ(piped.stdout_bytes.substr(0, 66), std::string(64, ' ') + "\r\n") << "no name: a blank description";

  write_file("in.txt", noaa_sample);
  const CommandLineRun cut = run_command_line_in_process({"-q", "-d", std::string(70, 'd'), "-o", "-", "in.txt"});
  EXPECT_EQ(cut.stdout_bytes.substr(0, 66), std::string(64, 'd') + "\r\n");
  const CommandLineRun one_line = run_command_line_in_process({"-q", "-d", "one\rtwo", "-o", "-", "in.txt"});
  EXPECT_EQ(one_line.stdout_bytes.substr(0, 66), "one" + std::string(61, ' ') + "\r\n");
  const CommandLineRun named = run_command_line_in_process({"-q", "-o", "-", "in.txt"});
  EXPECT_EQ(named.stdout_bytes.substr(0, 66), "in.txt" + std::string(58, ' ') + "\r\n");
}

// Standard input from a pipe: its format is told from the first bytes read,
// which the conversion then reads again.
TEST(CommandLine, StandardInputFromAPipe) {
  const TempDir folder;
  for (const bool type_given : {false, true}) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ASSERT_EQ(::write(ends[1], noaa_sample.data(), noaa_sample.size()), static_cast<ssize_t>(noaa_sample.size()));
    ::close(ends[1]);
    std::vector<std::string> arguments = {"-q", "-o", "piped.day", "-"};
    if (type_given) arguments.insert(arguments.begin(), {"-t", "3"});
    const CommandLineRun run = run_command_line_on(arguments, ends[0]);
    EXPECT_EQ(run.exit_status, 0) << run.stderr_bytes;
    EXPECT_EQ(read_file("piped.day"),
              std::string(64, ' ') + "\r\n1991 9 3 0 0 0 0 12 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\r\n");
    ::close(ends[0]);
  }
}

// A rerun with --skip-existing keeps the outputs not older than their inputs
// and converts the rest; skipped files are no failure, and -q keeps the JSON
// lines.
TEST(CommandLine, RerunsSkipFinishedOutputs) {
  const TempDir folder;
  write_inputs();
  ASSERT_EQ(run_command_line_in_process({"-q", "no.txt", "ei.txt", "bad.txt"}).exit_status, 1);
  write_file("bad.txt", storm_sample);  // mended
  const auto now = std::filesystem::file_time_type::clock::now();
  std::filesystem::last_write_time("no.txt", now - std::chrono::hours(1));
  std::filesystem::last_write_time("ei.txt", now + std::chrono::hours(1));  // changed since its output
  const std::string no_output = read_file("no.day");
  write_file("no.day", "kept\r\n");
  std::filesystem::last_write_time("no.day", now);

  const CommandLineRun run = run_command_line_in_process({"--skip-existing", "-j", "1", "no.txt", "ei.txt", "bad.txt"});
  EXPECT_EQ(run.exit_status, 0) << run.stderr_bytes;
  EXPECT_EQ(run.stdout_bytes,
            "no.txt: skipped: no.day is not older than its input\n"
            "ei.txt: 19940611 to 19940611: days with precipitation 1, dry 0, missing 0\n"
            "bad.txt: 19480704 to 19480704: days with precipitation 1, dry 0, missing 0, warnings: dates out of sync 1\n"
            "3 files: 2 converted, 1 skipped\n");
  EXPECT_EQ(read_file("no.day"), "kept\r\n");

  const CommandLineRun json = run_command_line_in_process({"--skip-existing", "-q", "--summary", "json", "no.txt"});
  EXPECT_EQ(json.exit_status, 0);
  EXPECT_EQ(json.stdout_bytes,
            "{\"input\":\"no.txt\",\"output\":\"no.day\",\"type\":null,\"format\":null,\"outcome\":\"skipped\"}\n");
}

TEST(CommandLine, JsonSummary) {
  const TempDir folder;
  write_inputs();
  const CommandLineRun run = run_command_line_in_process({"--summary", "json", "-j", "1", "no.txt", "bad.txt", "nope"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.stdout_bytes,
            "{\"input\":\"no.txt\",\"output\":\"no.day\",\"type\":3,\"format\":\"noaa\",\"outcome\":\"converted\","
            "\"first_date\":\"19910901\",\"last_date\":\"19910930\",\"days_with_precipitation\":1,\"dry_days\":29,"
            "\"missing_days\":0,\"warnings\":{\"dates_out_of_sync\":0,\"incorrect_total\":0},\"bytes\":56,\"lines\":5}\n"
            "{\"input\":\"bad.txt\",\"output\":null,\"type\":1,\"format\":\"storm\",\"outcome\":"
            "\"conversion_error\",\"first_date\":\"00000000\",\"last_date\":\"00000000\",\"days_with_precipitation\":0,"
            "\"dry_days\":0,\"missing_days\":0,\"warnings\":{\"dates_out_of_sync\":0,\"incorrect_total\":0},\"error_code\":2,\"line\":4,"
            "\"record\":\"x\",\"column\":0,\"bytes\":34,\"reason\":\"conversion error 2: storm value record is not a number, in 'x'\"}\n"
            "{\"input\":\"nope\",\"output\":null,\"type\":null,\"format\":null,\"outcome\":\"failed\","
            "\"reason\":\"cannot open: No such file or directory\"}\n");
}

}  // namespace
}  // namespace precipconv::testing
