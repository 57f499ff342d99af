// Names with control bytes are quoted in the shell's escape form wherever a
// person reads them; JSON keeps its own escapes.
#include "command_line/name_quoting.h"

#include <gtest/gtest.h>

#include <string>

#include "support/command_line_run.h"
#include "support/in_process.h"
#include "support/sample_inputs.h"

namespace precipconv::testing {
namespace {

TEST(NameQuoting, ControlBytesAreEscapedAndOtherNamesStayAsTheyAre) {
  struct Row {
    std::string name;
    std::string quoted;
  };
  // Control bytes split a name into parts: plain ones in single quotes, escaped ones in $'...', so
  // a newline between a and b.txt gives 'a'$'\n''b.txt'. A quote or space alone changes nothing.
  // Valid UTF-8 letters stay, but both bytes of an encoded control character, and a byte that is
  // not UTF-8, become octal.
  const Row rows[] = {
      {"station.txt", "station.txt"},
      {"with space's.txt", "with space's.txt"},
      {"caf\xc3\xa9.txt", "caf\xc3\xa9.txt"},
      {"a\nb.txt", "'a'$'\\n''b.txt'"},
      {"\r\x1b[2J.txt", "$'\\r\\033''[2J.txt'"},
      {"it's\t", "'it'\\''s'$'\\t'"},
      {"del\x7f", "'del'$'\\177'"},
      {"c1\xc2\x9b", "'c1'$'\\302\\233'"},
      {"bad\xff", "'bad'$'\\377'"},
  };
  for (const Row& row : rows) EXPECT_EQ(quoted_name(row.name), row.quoted) << row.name;
}

TEST(NameQuoting, MessagesAndTextSummariesQuoteJsonEscapes) {
  const TempDir folder;
  write_file("a\nb.txt", noaa_sample);
  write_file("e\x1b[31m.txt", storm_sample_bad_value);
  const CommandLineRun text = run_command_line_in_process({"-t", "1", "e\x1b[31m.txt"});
  // The failed file is named on both streams, and each must quote the escape byte, which a
  // terminal would otherwise obey.
  EXPECT_EQ(text.stderr_bytes,
            "precipconv: 'e'$'\\033''[31m.txt': line 4: conversion error 2: storm value record is not a number, in 'x'\n");
  EXPECT_EQ(text.stdout_bytes,
            "'e'$'\\033''[31m.txt': not converted: conversion error 2: storm value record is not a number, in 'x'\n");
  const CommandLineRun converted = run_command_line_in_process({"a\nb.txt"});
  EXPECT_EQ(converted.stdout_bytes,
            "'a'$'\\n''b.txt': 19910901 to 19910930: days with precipitation 1, dry 29, missing 0\n");
  const CommandLineRun json = run_command_line_in_process({"--summary", "json", "a\nb.txt"});
  // The first 34 characters reach just past the newline in the output's name, so both names are
  // checked and the figures are not.
  EXPECT_EQ(json.stdout_bytes.substr(0, 34), "{\"input\":\"a\\nb.txt\",\"output\":\"a\\nb");
  const CommandLineRun refused = run_command_line_in_process({"-o", "a\nb.txt", "a\nb.txt"});
  // The 62 characters end inside the second name, far enough to show that it is quoted too.
  EXPECT_EQ(refused.stderr_bytes.substr(0, 62), "precipconv: the output 'a'$'\\n''b.txt' would be the input 'a'$");
}

}  // namespace
}  // namespace precipconv::testing
