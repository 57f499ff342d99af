// The fast lanes against the general path: whole conversions of inputs that
// are plain or just short of plain (the shapes where a lane must hand over to
// the general statement), with tiny file buffers too, so that records are cut
// and lines straddle block edges. Console, standard error, exit status and
// output file must be the same with the lanes on and off.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include <fcntl.h>

#include "precipconv/conversion.h"
#include "dialogue/conversion_dialogue.h"
#include "support/in_process.h"

namespace {

using precipconv::FileBufferSizes;
using precipconv::ProgramSettings;
using precipconv::testing::read_file;
using precipconv::testing::run_in_process;
using precipconv::testing::RunResult;
using precipconv::testing::TempDir;
using precipconv::testing::write_file;

struct Case {
  const char* name;
  std::int16_t format_type;
  std::string input;
};

// An Earth Info day line: the date, then the 24 hours and the stated total,
// each field followed by an empty one.
std::string earthinfo_line(std::string_view date, std::vector<std::string_view> fields = {},
                           std::string_view prefix = "050843|COOP|HOURLY|HPCP|") {
  const std::vector<std::string_view> usual = {"0.29", "0.12", "0.06", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00",
                                               "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.08",
                                               "0.05", "0.14", "0.01", "0.06", "0.00", "0.00", "0.81"};
  fields.insert(fields.end(), usual.begin() + static_cast<std::ptrdiff_t>(fields.size()), usual.end());
  std::string line = std::string(prefix) + std::string(date) + "|";
  for (const std::string_view field : fields) line += std::string(field) + "||";
  return line;
}

// Records just short of the short plain shape of a NOAA record, each between
// plain days in a file of its own: many of them end the conversion.
const char* const odd_noaa_records[] = {
    "9 1 A",      "9 2 3:",   "9 3 \xb5",     "9 4 5x",    "9 5 6,",      "9 6 7\r",   "9 7\t8",
    "9 8 9\r9",   "9 9 1/",   "9 \xba" "1 1", "9 2 \xff",  "9 1 \xca\xcb", "9 1 12345", "9 25",
    "8 \xca\xcb" "8 1 3", "8 901 1 2       ", "8 1000 10 10", "8 901 1 1 1 1", "8 9999 12 31", "10 25 0",
};

std::vector<std::string> odd_noaa_inputs() {
  std::vector<std::string> inputs;
  for (const char* record : odd_noaa_records)
    inputs.push_back(std::string("4 1901 1 1901 1\r\n8 901 1 1\r\n9 1 5\r\n") + record +
                     "\r\n9 2 3\r\n9 25 0\r\n8 901 1 2\r\n9 3 4\r\n9 25 0\r\n");
  return inputs;
}

const std::vector<std::string> odd_noaa_files = odd_noaa_inputs();

std::vector<Case> with_odd_noaa_records(std::vector<Case> all) {
  for (const std::string& input : odd_noaa_files) all.push_back({"NOAA record just short of plain", 3, input});
  return all;
}

// Earth Info days, each with one byte of one hour's "d.dd" changed: a digit
// to a blank (" .29", "0. 9"), the point to a digit ("0029"), so that every
// place of the hours' 144 bytes once breaks the common shape, and the line
// still reads on the general path.
std::string earthinfo_days_with_one_odd_byte() {
  std::string text;
  int day = 0;
  for (std::size_t hour = 0; hour < 24; ++hour) {
    for (std::size_t place = 0; place < 4; ++place, ++day) {
      std::string field = "0.29";
      field[place] = place == 1 ? '0' : ' ';
      std::vector<std::string_view> fields(hour, "0.12");
      fields.push_back(field);
      // January to April 1901, a day after another.
      const int month = day < 31 ? 1 : day < 59 ? 2 : day < 90 ? 3 : 4;
      const int day_of_month = day - (month == 1 ? 0 : month == 2 ? 31 : month == 3 ? 59 : 90) + 1;
      const auto two_digits = [](int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
      const std::string date = two_digits(month) + "/" + two_digits(day_of_month) + "/1901";
      text += earthinfo_line(date, fields) + "\n";
    }
  }
  return text;
}

const std::vector<Case> cases = with_odd_noaa_records({
    {"storm chain, CR LF", 1,
     "K7 storm file\r\n00 1 1 1   3   7\r\n29\r\n12\r\n6\r\n00 1 1 8   5  30\r\n8\r\n5\r\n14\r\n1\r\n6\r\n"},
    {"storm values near plain", 1,
     "title\n00 1 1 1  13  14\n+12\n-3 \n\t7,\n 8/\n9 junk\n12\r34\n2*5\n4 5\n,\n6\n\n7\n3*\n8\n"
     "00 1 2 3   2   2\n5\n7"},
    {"storm headers near plain", 1,
     "title\n00 1 1 1   1   1\n5\n00 1 1 2,  1   1\n5\n00\t1 1 3   1   1\n5\n00 1 1 4   1   1  extra\n5\n"
     "00 1 1 5\r\n00 1 1 6   1   1\rx\n5\n-0 1 1 7   1   1\n5\n"},
    {"storm value beyond int32", 1, "title\n00 1 1 1   2   2\n5\n2147483648\n"},
    {"storm headers of sixteen columns", 1,
     "title\n0001010100020002\n5\n6\n00 1 1 3 2     2\n5\n6\n0  1 1 5   2   2\n5\n6\n00 1 1 7   0   0\n"
     "481 2 1 9   1   1\n5\n00 1 110   1   1\r\n5\r\n00 1 111   1 5001\n"},
    {"storm values of many digits", 1,
     "title\n00 1 1 1   9   9\n1234567\n12345678\n0000000\n007\n1\r\n22\r\n\r\n333\r\n4444\n"
     "00 1 1 9   2   3\n1\n2\n"},
    {"storm values in runs of short lines", 1,
     "title\n00 1 1 1  40  40\n1\n22\r\n333\n4444\r\n0\n7\r\n\r\n5\r\r\n6 \n 7\n08\n9999\n10000\n1\n2\r\n3\n"
     "4\n5\r6\n7\n8\n9\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16\n17\n18\n19\n20\n"
     "00 1 2 3   3   3\n1\n2\n3\n00 1 2 6   2   2\n4\n5"},
    {"NOAA days cut by a wrong record", 3,
     "4 1901 1 1901 1\n8 901 1 1\n9 1 29\n9 2 12\n9 25 0\n8 901 1 2\n9 3 5\n9 26 1\n9 4 4\n9 25 0\n"},
    {"NOAA hour with a wrong code", 3, "4 1901 1 1901 1\r\n8 901 1 1\r\n9 1 29\r\n7 2 12\r\n9 25 0\r\n"},
    {"Earth Info hours with one odd byte", 2, earthinfo_days_with_one_odd_byte()},
    {"Earth Info days", 2,
     "050843|COOP|HOURLY|HPCP|01/01/1900|0.29||0.12||0.06||0.00||0.00||0.00||0.00||0.00||0.00||0.00||0.00||"
     "0.00||0.00||0.00||0.00||0.00||0.00||0.08||0.05||0.14||0.01||0.06||0.00||0.00||0.81||\r\n"
     "050843|COOP|HOURLY|HPCP|01/02/1900| .29||+0.12||1E-2||0.||.5||12345678||1 2||00.10||||0.00||0.00||0.00||"
     "0.00||0.00||0.00||0.00||0.00||0.00||0.00||0.00||0.00||0.00||0.00||0.00||0.00||\r\n"
     "050843|COOP|HOURLY|HPCP|1/03/1900 |0.29||0.12||0.06||0.00||0.00||0.00||0.00||0.00||0.00||0.00||0.00||"
     "0.00||0.00||0.00||0.00||0.00||0.00||0.08||0.05||0.14||0.01||0.06||0.00||0.00||0.81||\r\n"},
    {"NOAA records near plain", 3,
     "4 1901 1 1901 2\r\n8 901 1 1\r\n9 1 29\r\n9,2,12\r\n9 3\t6\r\n9  4 , 7 \r\n9 5 +3\r\n9 6 -3\r\n"
     "9 7 99999\r\n9 25 88\r\n8 901 1 2\n9 1 1\n9 8,,4\n9 25 1\n8,901,1,3\n9 2*5\n9 25\n8 901 1 4\n9 16#A 1\n"
     "9 25 0\n10\n"},
    {"NOAA end without line end", 3, "4 1901 1 1901 1\n8 901 1 1\n9 1 29\n9 25 29"},
    {"Earth Info line ends, trailing blanks and text", 2,
     earthinfo_line("01/01/1900") + "\n" + earthinfo_line("01/02/1900") + "\r\n" + earthinfo_line("01/03/1900") +
         "    \n\n   \n" + earthinfo_line("01/04/1900") + "junk|after\r\n" + earthinfo_line("01/05/1900") + "\r\r\n" +
         earthinfo_line("01/06/1900")},
    {"Earth Info fields of other shapes", 2,
     earthinfo_line("02/01/1900", {"12.34", "0.5", "7", ".25", "10", "0.125", "1234567", "9.99"}) + "\n" +
         earthinfo_line("02/02/1900", {" 0.29", "0.29 ", "+0.12", "1E-2", "", "12345678", "0.2 9", "\t1"}) + "\n" +
         earthinfo_line("02/03/1900", {"0.29", "0.12"}, "||||") + "\n" +
         earthinfo_line("02/04/1900", {}, "a|b\tc|d|e|") + "\n" +
         earthinfo_line("02/06/1900", {"0.29", "0.12", "0.06", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00",
                                       "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.08", "0.05", "0.14",
                                       "0.01", "0.06", "0.00", "0.00", "9.99"}) +
         "\n"},
    // The first leading field widened so that the last empty field ends in
    // column 256, 257 or (the total's bar) 259.
    {"Earth Info line ending in column 256", 2,
     earthinfo_line("03/01/1900", {}, std::string(88, 'x') + "|b|c|d|") + std::string(80, 'y') + "\n" +
         earthinfo_line("03/02/1900", {}, std::string(88, 'x') + "|b|c|d|") + "\n"},
    {"Earth Info empty field past column 256", 2,
     earthinfo_line("03/01/1900") + "\n" + earthinfo_line("03/02/1900", {}, std::string(89, 'x') + "|b|c|d|") +
         "\n"},
    {"Earth Info closing bar past column 256", 2,
     earthinfo_line("03/01/1900") + "\n" + earthinfo_line("03/02/1900", {}, std::string(91, 'x') + "|b|c|d|") +
         "\n"},
    {"Earth Info CR before the fourth bar", 2,
     earthinfo_line("04/01/1900") + "\n" + "0508\r" + earthinfo_line("04/02/1900") + "\n"},
    {"Earth Info CR in the date", 2, earthinfo_line("04/01/1900") + "\n" + earthinfo_line("04\r02/1900") + "\n"},
    {"Earth Info CR after the date", 2,
     earthinfo_line("04/01/1900") + "\n" + earthinfo_line("04/02/1900").replace(34, 1, "\r") + "\n"},
    {"Earth Info date past the end of its month", 2,
     earthinfo_line("05/01/1900") + "\n" + earthinfo_line("02/30/1900") + "\n"},
    {"Earth Info value too large", 2,
     earthinfo_line("05/01/1900") + "\n" + earthinfo_line("05/02/1900", {"99999999"}) + "\n"},
    {"Earth Info empty field missing", 2,
     earthinfo_line("05/01/1900") + "\n" + earthinfo_line("05/02/1900").replace(40, 1, "") + "\n"},
    {"NOAA short day records and their edges", 3,
     "4 1901 1 1901 3\r\n8 901 1 1\r\n9 1 1\r\n9 25 1\r\n8 0901 01 0002\r\n9 0024 9999\r\n9 25 0\r\n"
     "8 901 1 3 7\r\n9 2 2\r\n9 25 0\r\n8 901 1\r\n4\r\n9 3 3\r\n9 25 0\r\n8  901 1 5\r\n9 25 0\r\n"
     "8 901 1 6 \r\n9 25 0\r\n8 901 1 7\n9 25 0\n8 901 1\t8\n9 25 0\n8 901 1 4\n9 1 5\n9 25 0\n"
     "8 901 1 00009\n9 1 5\n9 25 0\n8 901 2 10\n9 25 0\n8 901 3 31\n9 25 0\n"},
    {"NOAA short hour records and their edges", 3,
     "4 1901 1 1901 1\n8 901 1 1\n9 1 12\n9 1 0\n9 1 7\n9 24 1234\n9 2 10000\n9 3 01234\n9 4 5 6\n"
     "9 5  6\n9 6 6 \n9 7\r8\n\n9 8 8\n9 2 -0\n9 25 1\n8 901 1 2\n10 25 0\n9 1 1\n"},
    {"NOAA hour records that end the day wrongly", 3,
     "4 1901 1 1901 1\n8 901 1 1\n9 1 1\n9 0 5\n9 25 0\n"},
    {"NOAA hour beyond the day", 3, "4 1901 1 1901 1\n8 901 1 1\n9 26 5\n9 25 0\n"},
    {"NOAA day record before the period", 3, "8 901 1 1\n9 1 1\n9 25 0\n4 1901 1 1901 1\n"},
    {"NOAA day record beyond the calendar", 3,
     "4 1901 1 1901 1\n8 901 1 1\n9 1 1\n9 25 0\n8 9000 1 1\n9 1 1\n9 25 0\n"},
    {"NOAA day record of no day", 3, "4 1901 1 1901 1\n8 901 1 1\n9 1 3\n9 25 0\n8 901 13 1\n9 25 0\n"},
    {"NOAA file ending inside a short day", 3, "4 1901 1 1901 1\n8 901 1 1\n9 1 3\n9 2 4\n"},
    {"NOAA day records only", 3, "4 1901 1 1901 1\n8 901 1 1\n8 901 1 2\n9 25 0\n10\n"},
});

// Beside the default sizes: records cut at 6 and 40 characters read in blocks
// of 7 and 3 bytes, day lines across blocks of 200 bytes, and records cut at
// 256 characters.
const std::vector<FileBufferSizes> buffer_sizes = {FileBufferSizes{}, FileBufferSizes{7, 6, 8},
                                                   FileBufferSizes{3, 40, 5}, FileBufferSizes{200, 300, 64},
                                                   FileBufferSizes{4096, 256, 64}};

struct Outcome {
  RunResult run;
  std::string output_file;
};

Outcome convert(const Case& c, const FileBufferSizes& sizes, bool fast_lanes) {
  write_file("in.txt", c.input);
  const std::string answers = "in.txt\n" + std::to_string(c.format_type) + "\nout.txt\nLanes\n\n";
  ProgramSettings settings;
  settings.buffers = sizes;
  settings.fast_lanes = fast_lanes;
  Outcome outcome;
  outcome.run = run_in_process(answers, false, settings);
  outcome.output_file = read_file("out.txt");
  return outcome;
}

TEST(FastLanes, GiveTheGeneralPathsBytesForPlainAndNearlyPlainInputs) {
  TempDir dir;
  for (const Case& c : cases) {
    for (const FileBufferSizes& sizes : buffer_sizes) {
      SCOPED_TRACE(std::string(c.name) + " [" + std::string(c.input) + "], read block " +
                   std::to_string(sizes.read_block) + ", longest record " + std::to_string(sizes.max_record));
      const Outcome on = convert(c, sizes, true);
      const Outcome off = convert(c, sizes, false);
      EXPECT_EQ(on.run.exit_status, off.run.exit_status);
      EXPECT_EQ(on.run.stdout_bytes, off.run.stdout_bytes);
      EXPECT_EQ(on.run.stderr_bytes, off.run.stderr_bytes);
      EXPECT_EQ(on.output_file, off.output_file);
    }
  }
}

// What convert() tells of a conversion: where it stopped, the lines it read
// and the lines its warnings name must not depend on the lanes either.
struct Told final : precipconv::ConversionListener {
  void warning(precipconv::WarningKind, std::int64_t line, std::int32_t day, std::string_view text) override {
    warnings += std::to_string(line) + " " + std::to_string(day) + " " + std::string(text) + "\n";
  }
  std::string warnings;
};

std::string outcome_text(const Case& c, bool fast_lanes) {
  write_file("in.txt", c.input);
  precipconv::ConversionRequest request;
  request.format = precipconv::find_input_format(c.format_type);
  Told told;
  request.listener = &told;
  const precipconv::ConversionOutcome o =
      precipconv::convert_named_files(request, "in.txt", "out.txt", precipconv::EngineSettings{fast_lanes, {}});
  return std::to_string(static_cast<int>(o.result)) + " code " + std::to_string(o.error_code) + " line " +
         std::to_string(o.line) + " " + o.reason + " [" + o.record_text + "] column " + std::to_string(o.column) + " lines " + std::to_string(o.input_lines) + " bytes " +
         std::to_string(o.input_bytes) + " days " + std::to_string(o.counts.days_positive) + "/" +
         std::to_string(o.counts.days_zero) + "\n" + told.warnings + read_file("out.txt");
}

TEST(FastLanes, LeaveTheOutcomeOfAConversionAsItIs) {
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " [" + std::string(c.input) + "]");
    EXPECT_EQ(outcome_text(c, true), outcome_text(c, false));
  }
}

}  // namespace
