// File units through the public statements, with tiny buffers so block edges,
// long records and stepping back over a block edge are everyday cases.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "record_io/program_end.h"
#include "record_io/transfer.h"
#include "record_io/unit.h"
#include "support/console_capture.h"
#include "support/conversion_texts.h"
#include "support/in_process.h"

namespace precipconv {
namespace {

using testing::ConsoleCapture;
using testing::name_of;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

constexpr std::int16_t input_unit = 1;
constexpr std::int16_t output_unit = 2;
// A40 matches the 40-character arrays it is read into; whatever a record holds beyond that is
// passed over.
constexpr Layout line_layout = make_layout("A40");

// Each test runs once for every set of buffer sizes, and its expected records are the same for all
// of them.
class FileUnit : public ::testing::TestWithParam<FileBufferSizes> {
 protected:

  // Every record of the file as A40 texts without trailing blanks, then "EOF".
  std::vector<std::string> records_of(std::string_view bytes) {
    write_file("in.txt", bytes);
    // An EXPECT, since the ASSERT macros return without a value and cannot be used in a function
    // that returns one.
    EXPECT_EQ(open_unit(input_unit, name_of("in.txt"), ExistenceRule::must_exist), 0);
    std::vector<std::string> records;
    // The bound keeps a read that never reports the end from hanging the test; the result then
    // lacks its "EOF" and the comparison fails.
    for (int guard = 0; guard < 100; ++guard) {
      std::array<char, 40> line{};
      const IoStatus status = read_fields(input_unit, line_layout, {line}, with_status);
      if (status != 0) {
        // -1 is the end of the file. Another status goes into the list as text, so a failed
        // comparison shows it.
        records.push_back(status == -1 ? "EOF" : "status " + std::to_string(status));
        break;
      }
      records.emplace_back(line.data(), static_cast<std::size_t>(trimmed_length(line)));
    }
    // The unit must be free again, as one test calls this several times with new content for the
    // same file.
    close_unit(input_unit);
    return records;
  }

  // Declared before screen and so destroyed after it: the session ends while its directory still
  // exists.
  TempDir dir;
  // A session whose file buffers have the sizes of the test.
  ConsoleCapture screen{{}, false, GetParam()};
};

TEST_P(FileUnit, RecordsEndAtLineFeedsAndCarriageReturnsEndTheirReadablePart) {
  using Records = std::vector<std::string>;
  EXPECT_EQ(records_of(""), Records{"EOF"});
  // An empty line is a record of its own, and the last text counts as one though no line feed ends
  // it.
  EXPECT_EQ(records_of("one\r\ntwo\n\nlast"), (Records{"one", "two", "", "last", "EOF"}));
  EXPECT_EQ(records_of("a\rhidden\nb\n"), (Records{"a", "b", "EOF"}));
  EXPECT_EQ(records_of("\n\n"), (Records{"", "", "EOF"}));
  const std::string long_line(100, 'x');
  EXPECT_EQ(records_of(long_line + "\nnext\n"), (Records{std::string(40, 'x'), "next", "EOF"}));
}

TEST_P(FileUnit, BackingUpRereadsTheRecordReadLast) {
  write_file("in.txt", "4 1987 1\n5 6\n7\n");
  ASSERT_EQ(open_unit(input_unit, name_of("in.txt"), ExistenceRule::must_exist), 0);
  std::int16_t v[5] = {0, 0, 0, 0, 0};
  ASSERT_EQ(read_free_form(input_unit, {v[0]}, with_status), 0);
  EXPECT_EQ(v[0], 4);
  back_up_record(input_unit);
  // Five values need two records: the first line gives 4, 1987 and 1, then the read goes on into
  // the second for 5 and 6.
  ASSERT_EQ(read_free_form(input_unit, {v[0], v[1], v[2], v[3], v[4]}, with_status), 0);
  EXPECT_EQ(std::vector<int>(v, v + 5), (std::vector<int>{4, 1987, 1, 5, 6}));
  // The record read last is now the second line.
  back_up_record(input_unit);
  ASSERT_EQ(read_free_form(input_unit, {v[0]}, with_status), 0);
  EXPECT_EQ(v[0], 5);
  // The read before took only the 5, but used up its whole record, so this one gets 7 and not 6.
  ASSERT_EQ(read_free_form(input_unit, {v[0]}, with_status), 0);
  EXPECT_EQ(v[0], 7);
  // After the end of the file, stepping back only clears the end.
  v[0] = -9;
  EXPECT_EQ(read_free_form(input_unit, {v[0]}, with_status), -1);
  back_up_record(input_unit);
  // Stepping back from the end does not bring back the record "7". The read meets the end again
  // and leaves v[0] at -9.
  EXPECT_EQ(read_free_form(input_unit, {v[0]}, with_status), -1);
  EXPECT_EQ(v[0], -9);
  close_unit(input_unit);
}

TEST_P(FileUnit, WrittenRecordsEndWithCrLfAndReplaceTheOldContent) {
  write_file("out.txt", "old content that is longer than the new one\r\n");
  // Blanks around the name are not part of it: the file opened is out.txt.
  ASSERT_EQ(open_unit(output_unit, name_of("  out.txt  "), ExistenceRule::create_or_replace), 0);
  constexpr Layout text = make_layout("A");
  const std::string wide(70, 'w');
  // Trailing blanks of a written text are kept, unlike those that records_of strips from what it
  // reads.
  write_fields(output_unit, text, {"first  "});
  write_fields(output_unit, text, {std::string_view(wide)});
  close_unit(output_unit);
  EXPECT_EQ(read_file("out.txt"), "first  \r\n" + wide + "\r\n");
}

// The default sizes run beside small ones, so block edges fall at different places in the same
// bytes.
INSTANTIATE_TEST_SUITE_P(BufferSizes, FileUnit,
                         ::testing::Values(FileBufferSizes{}, FileBufferSizes{8, 40, 8}, FileBufferSizes{1, 40, 3},
                                           FileBufferSizes{13, 40, 32}));

class Opening : public ::testing::Test {
 protected:
  TempDir dir;
  ConsoleCapture screen;
};

TEST_F(Opening, FailuresComeBackAsStatuses) {
  EXPECT_EQ(open_unit(input_unit, name_of("missing.txt"), ExistenceRule::must_exist), 6416);
  // create_or_replace makes a missing file but not the directories on its path.
  EXPECT_EQ(open_unit(input_unit, name_of("no/such/dir/x"), ExistenceRule::create_or_replace), 6416);
  std::filesystem::create_directory("folder");
  EXPECT_EQ(open_unit(input_unit, name_of("folder"), ExistenceRule::must_exist), 6414);
  EXPECT_EQ(open_unit(output_unit, name_of("folder"), ExistenceRule::create_or_replace), 6414);
  // The explicit length 3 keeps the zero byte in the name. The whole name is refused, not cut at
  // the zero, which would have created a file called a.
  EXPECT_EQ(open_unit(input_unit, name_of(std::string_view("a\0b", 3)), ExistenceRule::create_or_replace), 6414);
  EXPECT_FALSE(std::filesystem::exists("a"));
}

TEST_F(Opening, TheFileOpenOnAnotherUnitCannotBeOpenedAgain) {
  write_file("In.txt", "data\n");
  std::filesystem::create_hard_link("In.txt", "hard.txt");
  std::filesystem::create_symlink("In.txt", "soft.txt");
  ASSERT_EQ(open_unit(input_unit, name_of("In.txt"), ExistenceRule::must_exist), 0);
  // Another case, another path, a hard link and a symbolic link all lead to the one file. The hard
  // link has nothing in its name to tell so; it shares only the file itself.
  for (const char* name : {"in.TXT", "./In.txt", "hard.txt", "soft.txt"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(open_unit(output_unit, name_of(name), ExistenceRule::create_or_replace), 6413);
  }
  EXPECT_EQ(open_unit(output_unit, name_of((dir.path() / "In.txt").string()), ExistenceRule::create_or_replace),
            6413);
  close_unit(input_unit);
  // create_or_replace would have emptied the file, so its intact content shows that the refusals
  // came before anything was changed.
  EXPECT_EQ(read_file("In.txt"), "data\n");
  close_unit(input_unit);  // not open: nothing happens
}

TEST_F(Opening, AFullDeviceIsARunTimeErrorWhenTheDataIsWrittenOut) {
  // The device /dev/full can be opened, but every write to it fails for lack of space.
  ASSERT_EQ(open_unit(output_unit, name_of("/dev/full"), ExistenceRule::create_or_replace), 0);
  write_fields(output_unit, make_layout("A"), {"day"});
  // The record was only buffered by the write, so the failure comes up here and the report names
  // CLOSE.
  EXPECT_EQ(screen.program_end_of([] { close_unit(output_unit); }), 1);
  EXPECT_EQ(screen.errors(), "\r\nrun-time error F6422: CLOSE(/dev/full)\r\n- no space left on device\r\n");
}

// Opening a unit that holds a file closes that file first; a close that
// cannot write out what it holds is the open's status, not a report that
// ends the program.
TEST(OpenUnit, AFailedCloseOfTheUnitsFileIsTheOpensStatus) {
  TempDir dir;
  ConsoleCapture screen;
  ASSERT_EQ(open_unit(output_unit, name_of("/dev/full"), ExistenceRule::create_or_replace), 0);
  write_fields(output_unit, line_layout, {std::string_view("kept in the buffer")});
  EXPECT_EQ(open_unit(output_unit, name_of("next.txt"), ExistenceRule::create_or_replace), io_status::no_space_left);
  // The same open now succeeds: the failed close has still released the unit, and the text it
  // could not write is not tried again.
  EXPECT_EQ(open_unit(output_unit, name_of("next.txt"), ExistenceRule::create_or_replace), 0);
  close_unit(output_unit);
}

}  // namespace
}  // namespace precipconv
