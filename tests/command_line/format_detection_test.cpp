/*
 * Matches the start of an input to one of three text formats and checks what is said when none
 * fits. Short samples from tables go through detect_format, which answers 1, 2 or 3, or 0 for no
 * match; samples that match nothing also go to unknown_format_reason for the message. Both take a
 * flag beside the sample: true when it is the entire input, false when it was cut from a longer
 * one and its last line may be incomplete.
 */
#include "command_line/format_detection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/in_process.h"

namespace precipconv::testing {
namespace {

struct DetectionCase {
  const char* what;
  std::string sample;
  std::int16_t type;
};

TEST(FormatDetection, FromTheFirstLines) {
  const std::string earthinfo_line =
      "417945|COOP|HOURLY|HPCP|06/11/1994|0.00||0.00||0.00||0.00||0.00||0.00||0.00||0.00||0.00||0.00||0.00||"
      "0.00||0.00||0.00||0.04||0.21||0.35||0.08||0.00||0.00||0.00||0.00||0.00||0.00||0.68||\r\n";
  // The storm header fills exactly 16 columns, so one more number after it, or a letter in it,
  // turns the answer to 0. For Earth Info the date must follow the fourth bar: a date after three
  // bars gives 0, as do four bars without a date.
  const std::vector<DetectionCase> cases = {
      {"storm file", "K7 storm file  Millbrook\r\n87 5 314   5  32\r\n2\r\n5\r\n", 1},
      {"storm file, a blank line before the first header", "Title\n\n87 5 422   6  18\n4\n", 1},
      {"storm file, a title of numbers", "1987\r\n87 5 314   5  32\r\n2\r\n", 1},
      {"storm file, negative value", "Title\r\n87 5 314   5  32\r\n-2\r\n", 1},
      {"a header with letters", "Title\r\n87 5 314   5  3x\r\n2\r\n", 0},
      {"a header with more after column 16", "Title\r\n87 5 314   5  32 7\r\n2\r\n", 0},
      {"title only", "Title\r\n", 0},
      {"earth info", earthinfo_line + earthinfo_line, 2},
      {"earth info after blank lines", "\r\n   \r\n" + earthinfo_line, 2},
      {"three bars", "a|b|c|06/11/1994\r\n", 0},
      {"four bars and no date", "a|b|c|d|e\r\n", 0},
      {"noaa", "4 1991 9 1991 9\r\n8 991 9 3\r\n9 5 12\r\n9 25 0\r\n10\r\n", 3},
      {"noaa with commas and skipped lines first", "7\r\n1,2\r\n4,1991,9,1991,9\r\n8 991 9 3\r\n", 3},
      {"noaa, a day before any period", "8 991 9 3\r\n4 1991 9 1991 9\r\n", 0},
      {"noaa, a short period record", "4 1991 9\r\n8 991 9 3\r\n", 0},
      {"noaa with a word", "4 1991 9 1991 9\r\n8 991 9 3 x\r\n", 0},
      {"empty", "", 0},
      {"words", "just some words\n", 0},
  };
  for (const DetectionCase& row : cases) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(detect_format(row.sample, true), row.type);
  }
}

// The last line of a sample cut short is not looked at: it may be a part.
TEST(FormatDetection, ACutSampleLeavesItsLastLine) {
  // With the x added the last line is '9 5 1x'. In a whole sample that is a word among numbers and
  // gives 0; in a cut one the line is left out and the two before it give 3.
  const std::string noaa = "4 1991 9 1991 9\r\n8 991 9 3\r\n9 5 1";
  EXPECT_EQ(detect_format(noaa + "x", true), 0);
  EXPECT_EQ(detect_format(noaa + "x", false), 3);
  // The header is itself the unfinished last line, which leaves a title alone to judge.
  EXPECT_EQ(detect_format("Title\r\n87 5 314   5  32", false), 0);
}

// Every example and every end-to-end input whose answers name its type.
TEST(FormatDetection, TheExamplesAreToldApart) {
  const std::filesystem::path examples = std::filesystem::path(PRECIPCONV_SOURCE_DIR) / "examples";
  const std::vector<std::pair<const char*, std::int16_t>> files = {
      {"storm_type1.txt", 1}, {"earthinfo_type2.txt", 2}, {"noaa_type3.txt", 3}};
  for (const auto& [name, type] : files) {
    const std::string bytes = read_file(examples / name);
    // The flag is true when the file fits in the sample, equal size included.
    EXPECT_EQ(detect_format(std::string_view(bytes).substr(0, format_sample_size), bytes.size() <= format_sample_size),
              type)
        << name;
  }
}

}  // namespace
}  // namespace precipconv::testing

namespace precipconv::testing {
namespace {

// What a sample of no format shows, said in the message instead of a bare
// "cannot tell".
TEST(FormatDetection, WhatAnUnknownInputShows) {
  // The binary sample passes its length, 9, because a string built from the literal alone would
  // end at the zero byte. The last row's quote stops at 40 characters: 'caf', a question mark for
  // each of the two non-ASCII bytes, a space and 34 of the 50 x's.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "is empty: there is nothing to convert"},
      {"\r\n  \n", "holds only blank lines: there is nothing to convert"},
      {"\xef\xbb\xbf" "4 1991 9 1991 9\r\n",
       "starts with a UTF-8 byte order mark, which no input format has; remove those 3 bytes first"},
      {"\xff\xfe" "4\0 \0", "is UTF-16 text; the input formats are ASCII text: convert it first (iconv -f UTF-16 -t ASCII)"},
      {std::string("4 1991\0\x01\x02", 9), "holds binary data, not the text of an input format"},
      {"\nSTATION,DATE,HPCP\r\n",
       "cannot tell the format: the first lines, from 'STATION,DATE,HPCP', fit no storm file (1), Earth Info file (2) "
       "or NOAA file (3); give --type only if it is one"},
      {"caf\xc3\xa9 " + std::string(50, 'x') + "\n",
       "cannot tell the format: the first lines, from 'caf?? " + std::string(34, 'x') +
           "...', fit no storm file (1), Earth Info file (2) or NOAA file (3); give --type only if it is one"},
  };
  for (const auto& [sample, reason] : cases) {
    SCOPED_TRACE(sample);
    EXPECT_EQ(detect_format(sample, true), 0);
    EXPECT_EQ(unknown_format_reason(sample, true), reason);
  }
  // A first line longer than a cut sample is shown all the same.
  EXPECT_EQ(unknown_format_reason(std::string(5000, 'y'), false).substr(0, 54),
            "cannot tell the format: the first lines, from 'yyyyyyy");
}

}  // namespace
}  // namespace precipconv::testing
