// A conversion as a call: the outcome of good and bad inputs, what the
// listener hears, and conversions on several threads at once.
#include "precipconv/conversion.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <algorithm>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <string>
#include <thread>
#include <vector>

#include "support/in_process.h"

namespace precipconv {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

const std::filesystem::path examples = PRECIPCONV_EXAMPLES_DIR;

struct Heard final : ConversionListener {
  void warning(WarningKind kind, std::int64_t line, std::int32_t day, std::string_view text) override {
    warnings.push_back({kind, line, day, std::string(text)});
  }
  void trace_line(std::string_view text) override { trace.emplace_back(text); }
  void day_counted(const Day& day) override { days.emplace_back(day.number, day.total); }

  struct Warning {
    WarningKind kind;
    std::int64_t line;
    std::int32_t day;
    std::string text;
  };
  std::vector<Warning> warnings;
  std::vector<std::string> trace;
  std::vector<std::pair<std::int32_t, float>> days;
};

ConversionOutcome convert_file(const std::filesystem::path& input, std::int16_t type, const std::string& output,
                               const std::string& description, ConversionListener* listener = nullptr,
                               bool trace = false) {
  ConversionRequest request;
  request.format = find_input_format(type);
  request.input_name = input.filename().string();
  request.description = description;
  request.trace = trace;
  request.listener = listener;
  return convert_named_files(request, input.string(), output);
}

// An Earth Info line of 4 July 1948 with 0.05 inches in hour 3 and the
// stated total given.
std::string earthinfo_line_with_hour_3(const std::string& stated_total) {
  std::string line = "a|b|c|d|07/04/1948|";
  for (int hour = 1; hour <= 24; ++hour) line += (hour == 3 ? "0.05" : "0.00") + std::string("||");
  return line + stated_total + "||\n";
}

// The name is the common stem of the .txt input and the .expected output. The description is
// written into the output, so it must be the one the .expected file was made with.
struct Example {
  const char* name;
  std::int16_t type;
  const char* description;
};

constexpr Example all_examples[] = {
    {"storm_type1", 1, "Millbrook 0412 storms, May 1987"},
    {"earthinfo_type2", 2, "Station 417945 hourly, June 1994"},
    {"noaa_type3", 3, "Station 7, September 1991"},
};

TEST(Convert, EachExampleGivesItsExpectedOutputAndCounts) {
  TempDir dir;
  for (const Example& example : all_examples) {
    SCOPED_TRACE(example.name);
    Heard heard;
    const ConversionOutcome outcome = convert_file(examples / (std::string(example.name) + ".txt"), example.type,
                                                   "out.day", example.description, &heard);
    EXPECT_EQ(outcome.result, ConversionResult::converted) << outcome.reason;
    EXPECT_EQ(read_file("out.day"), read_file(examples / (std::string(example.name) + ".expected")));
    EXPECT_GT(outcome.counts.days_positive, 0);
    // The byte count must equal the file size, so the whole input has to be accounted for.
    EXPECT_EQ(outcome.input_bytes, std::filesystem::file_size(examples / (std::string(example.name) + ".txt")));
    EXPECT_GT(outcome.input_lines, 0u);
    // Every counted day reached the listener, in order.
    ASSERT_FALSE(heard.days.empty());
    EXPECT_EQ(heard.days.front().first, outcome.counts.first_day);
    EXPECT_EQ(heard.days.back().first, outcome.counts.last_day);
    // Trace lines were not asked for here; only type 3 may send some all the same.
    EXPECT_TRUE(heard.trace.empty() || example.type == 3);
  }
}

TEST(Convert, BadInputComesBackAsTheConversionErrorWithItsLine) {
  TempDir dir;
  // With the line, the record's text as read and, where the reader tells it,
  // the column of the fault.
  struct Row {
    std::int16_t type;
    std::string input;
    ConversionResult result;
    std::int16_t code;
    std::int64_t line;
    std::string reason;
    std::string record;
    std::int32_t column;
    std::int64_t offset;  // where the record begins; -1 for not known
    bool whole_input;     // the reader read on to the input's end
  };
  const std::vector<Row> rows = {
      {1, "title\n48 7 423   3   3\n4\n5\n6\n48 7 5 2   2  30\n7\nx1\n", ConversionResult::conversion_error, 2, 8,
       "storm value record is not a number", "x1", 0, 48, false},
      {1, "title\n48 7 423   3   3\n4\n", ConversionResult::conversion_error, 2, 3, "the file ends inside a storm", "",
       0, -1, false},
      {1, "title\n48 7 423   36000\n", ConversionResult::conversion_error, 0, 2,
       "storm duration too long: more than 5000 hours", "48 7 423   36000", 0, 6, false},
      {2, "a|b|c|d|07/04/1948|0.01|\r\n", ConversionResult::conversion_error, 7, 1,
       "a value field is not followed by an empty field", "a|b|c|d|07/04/1948|0.01|", 25, 0, false},
      {2, "a|b|c|d|07/04/1948|0.01|T|\n", ConversionResult::conversion_error, 7, 1,
       "a value field is not followed by an empty field", "a|b|c|d|07/04/1948|0.01|T|", 25, 0, false},
      {2, "a|b|c|d|07/04/1948|0.0000000001||\n", ConversionResult::conversion_error, 2, 1,
       "a value field runs on past its closing bar", "a|b|c|d|07/04/1948|0.0000000001||", 20, 0, false},
      {2, "a|b|c|d|13/04/1948|0.01||\n", ConversionResult::conversion_error, 6, 1,
       "the date field is not a day of the calendar", "a|b|c|d|13/04/1948|0.01||", 9, 0, false},
      {3, "4 1948 7 1948 7\n8 948 7 4\n7 5 12\n", ConversionResult::conversion_error, 3, 3,
       "an hour record has a wrong record code", "7 5 12", 0, 26, true},
      // A storm file without even its title line: the read without a status fails.
      {1, "", ConversionResult::runtime_error, 0, 0, "run-time error F6501: READ(in.txt) - end of file encountered",
       "", 0, -1, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.input);
    write_file("in.txt", row.input);
    const ConversionOutcome outcome = convert_file("in.txt", row.type, "out.day", "Station 7");
    EXPECT_EQ(outcome.result, row.result);
    EXPECT_EQ(outcome.error_code, row.code);
    EXPECT_EQ(outcome.line, row.line);
    EXPECT_EQ(outcome.reason, row.reason);
    EXPECT_EQ(outcome.record_text, row.record);
    EXPECT_EQ(outcome.column, row.column);
    EXPECT_EQ(outcome.record_offset, row.offset);
    EXPECT_EQ(outcome.whole_input, row.whole_input);
    EXPECT_EQ(outcome.io_failure.has_value(), row.result == ConversionResult::runtime_error);
    EXPECT_FALSE(outcome.close_failure);
    // What was written before the failure is in the output.
    EXPECT_EQ(read_file("out.day").substr(0, 9), "Station 7");
  }
}

TEST(Convert, AFailedReadOrCloseComesBackAsItsNumberedFailure) {
  TempDir dir;
  write_file("in.txt", "");
  const ConversionOutcome read = convert_file("in.txt", 1, "out.day", "x");
  ASSERT_TRUE(read.io_failure);
  EXPECT_EQ(read.io_failure->number, 6501);
  EXPECT_EQ(read.io_failure->operation, IoOperation::read);
  EXPECT_EQ(read.io_failure->name, "in.txt");

  // The output is written out at the end, where a full device fails: after a
  // whole input that makes the outcome a run-time error.
  struct FullDevice final : ByteSink {
    void write(std::span<const char> /*bytes*/) override { throw std::system_error(ENOSPC, std::generic_category()); }
  } full;
  write_file("in.txt", "4 1948 7 1948 7\n8 948 7 4\n9 5 12\n10\n");
  DescriptorSource input(::open("in.txt", O_RDONLY | O_CLOEXEC));
  ConversionRequest request;
  request.format = find_input_format(3);
  request.input = &input;
  request.input_name = "in.txt";
  request.output = &full;
  request.output_name = "full.day";
  const ConversionOutcome closed = convert(request);
  EXPECT_TRUE(closed.whole_input);
  EXPECT_EQ(closed.result, ConversionResult::runtime_error);
  EXPECT_EQ(closed.reason, "run-time error F6422: CLOSE(full.day) - no space left on device");
  EXPECT_FALSE(closed.io_failure);
  ASSERT_TRUE(closed.close_failure);
  EXPECT_EQ(closed.close_failure->number, 6422);
  EXPECT_EQ(closed.close_failure->operation, IoOperation::close);

  // After a reader's stop the failed close is the outcome's run-time error
  // as before, and told as the close's failure: no read or write ended it.
  write_file("in.txt", "a|b|c|d|13/04/1948|0.01||\n");
  DescriptorSource stopped_input(::open("in.txt", O_RDONLY | O_CLOEXEC));
  request.format = find_input_format(2);
  request.input = &stopped_input;
  const ConversionOutcome stopped = convert(request);
  EXPECT_FALSE(stopped.whole_input);
  EXPECT_EQ(stopped.result, ConversionResult::runtime_error);
  EXPECT_FALSE(stopped.io_failure);
  ASSERT_TRUE(stopped.close_failure);
  EXPECT_EQ(stopped.close_failure->number, 6422);
}

// What a console shows of a conversion, record by record, as the dialogue
// shows it: the trace lines, the conversion error's line and the progress.
struct ShownRecords final : ConsoleListener {
  void console_record(std::string_view head, std::string_view tail) override {
    if (fail_at_record == records.size()) throw std::runtime_error("the console is gone");
    records.push_back(std::string(head) + std::string(tail));
  }
  std::vector<std::string> records;
  std::size_t fail_at_record = std::numeric_limits<std::size_t>::max();
};

ConversionOutcome convert_shown(const std::string& input, std::int16_t type, ShownRecords& shown, bool trace,
                                CarriedState* carried = nullptr) {
  ConversionRequest request;
  request.format = find_input_format(type);
  request.console = &shown;
  request.progress = true;
  request.trace = trace;
  request.carried = carried;
  return convert_named_files(request, input, "out.day");
}

TEST(Convert, TheConsoleListenerGetsEveryConsoleRecordAndCanEndTheConversion) {
  TempDir dir;
  // A "+" record of each wet day's date, after the reader's period lines.
  ShownRecords shown;
  const ConversionOutcome outcome = convert_shown((examples / "noaa_type3.txt").string(), 3, shown, false);
  EXPECT_EQ(outcome.result, ConversionResult::converted);
  ASSERT_GE(shown.records.size(), 2u);
  EXPECT_EQ(shown.records[0], " starting year = 1991, month =  9");
  const auto progress = std::count_if(shown.records.begin(), shown.records.end(),
                                      [](const std::string& record) { return record.starts_with("+    1991"); });
  EXPECT_EQ(progress, outcome.counts.days_positive);

  // The NOAA reader's error line, after which it reads on to the end.
  write_file("in.txt", "4 1948 7 1948 7\n8 948 7 4\n7 5 12\n10\n");
  ShownRecords error_shown;
  const ConversionOutcome error = convert_shown("in.txt", 3, error_shown, false);
  EXPECT_EQ(error.result, ConversionResult::conversion_error);
  EXPECT_TRUE(error.whole_input);
  EXPECT_EQ(error_shown.records.back(), " File Conversion Error, Code =          3");
  ShownRecords traced;
  convert_shown("in.txt", 3, traced, true);
  EXPECT_GT(traced.records.size(), error_shown.records.size());

  // A listener that throws ends the conversion there.
  ShownRecords failing;
  failing.fail_at_record = 1;
  const ConversionOutcome ended = convert_shown((examples / "noaa_type3.txt").string(), 3, failing, false);
  EXPECT_EQ(ended.result, ConversionResult::runtime_error);
  EXPECT_EQ(ended.reason, "the console is gone");
  EXPECT_FALSE(ended.whole_input);
  EXPECT_EQ(read_file("out.day").find("1991"), std::string::npos);
}

// The dialogue's passes carry the Earth Info reader's stage (the code of an
// error met before the reader reaches a stage of its own) and the date that
// the date texts retain.
TEST(Convert, TheCarriedStateGoesFromOneConversionToTheNext) {
  TempDir dir;
  write_file("in.txt", earthinfo_line_with_hour_3("0.05"));
  CarriedState carried;
  ShownRecords shown;
  EXPECT_EQ(convert_shown("in.txt", 2, shown, false, &carried).result, ConversionResult::converted);
  EXPECT_EQ(carried.retained_date.year, 1948);
  EXPECT_EQ(carried.retained_date.month, 7);
  EXPECT_EQ(carried.retained_date.day, 4);
  const std::int16_t stage = carried.earthinfo_error_code;
  EXPECT_NE(stage, 0);

  // An input that cannot be read fails before the reader's first stage.
  struct Unreadable final : ByteSource {
    std::size_t read(std::span<char> /*buffer*/) override { throw std::system_error(EIO, std::generic_category()); }
  } unreadable;
  ConversionRequest request;
  request.format = find_input_format(2);
  request.input = &unreadable;
  request.carried = &carried;
  EXPECT_EQ(convert(request).error_code, stage);
  CarriedState fresh;
  request.carried = &fresh;
  EXPECT_EQ(convert(request).error_code, 0);
}

TEST(Convert, WarningsAndTraceLinesReachTheListenerWithTheirLines) {
  TempDir dir;
  write_file("in.txt", earthinfo_line_with_hour_3("0.07"));
  Heard heard;
  const ConversionOutcome outcome = convert_file("in.txt", 2, "out.day", "x", &heard, true);
  EXPECT_EQ(outcome.result, ConversionResult::converted);
  ASSERT_EQ(heard.warnings.size(), 1u);
  EXPECT_EQ(heard.warnings[0].kind, WarningKind::incorrect_total);
  EXPECT_EQ(heard.warnings[0].line, 1);
  EXPECT_EQ(heard.warnings[0].day, outcome.counts.first_day);
  // The date field, then a line per value field; the warning's console lines
  // are trace lines too.
  ASSERT_GE(heard.trace.size(), 26u);
  EXPECT_EQ(heard.trace[0], "07/04/1948");
}

// The console unit of the dialogue is named CON; a conversion has none.
TEST(Convert, AFileNamedConConverts) {
  TempDir dir;
  // The single record 10 ends a noaa file, so this is a complete type 3 input without any days.
  write_file("con", "10\n");
  EXPECT_EQ(convert_file("con", 3, "CON.day", "x").result, ConversionResult::converted);
}

TEST(Convert, ConversionsOnSeveralThreadsAtOnceGiveTheSameBytes) {
  TempDir dir;
  constexpr int threads = 8;
  std::vector<std::thread> workers;
  // Sized before the threads start, so each thread writes to its own element and the vector never
  // moves its storage under them.
  std::vector<ConversionOutcome> outcomes(threads);
  for (int t = 0; t < threads; ++t) {
    // The thread number is captured by value, because the loop changes t while the workers run.
    workers.emplace_back([t, &outcomes] {
      // Threads 0, 3 and 6 share the first example, so the same input is also read by several
      // conversions at once, while each thread has an output name of its own.
      const Example& example = all_examples[t % 3];
      // Each round overwrites the outcome and the output of the one before, so the checks below
      // see the twentieth.
      for (int round = 0; round < 20; ++round)
        outcomes[static_cast<std::size_t>(t)] =
            convert_file(examples / (std::string(example.name) + ".txt"), example.type,
                         "out" + std::to_string(t) + ".day", example.description);
    });
  }
  // The outcomes and files may be read only after all workers have ended; a std::thread destroyed
  // while still joinable would also end the program.
  for (std::thread& worker : workers) worker.join();
  for (int t = 0; t < threads; ++t) {
    const Example& example = all_examples[t % 3];
    SCOPED_TRACE(example.name);
    EXPECT_EQ(outcomes[static_cast<std::size_t>(t)].result, ConversionResult::converted);
    EXPECT_EQ(read_file("out" + std::to_string(t) + ".day"),
              read_file(examples / (std::string(example.name) + ".expected")));
  }
}

}  // namespace
}  // namespace precipconv
