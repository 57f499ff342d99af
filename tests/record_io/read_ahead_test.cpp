// Reading ahead on a thread gives the bytes, the end and a failure exactly
// as reading the source itself does, and leaves a descriptor where reading it
// directly would have left it; a large file read through a unit gives its
// records as before, and a write after a read goes where it always went.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>

#include "record_io/file_buffer.h"
#include "record_io/read_ahead.h"
#include "record_io/transfer.h"
#include "record_io/unit.h"
#include "support/buffer_reads.h"
#include "support/console_capture.h"
#include "support/conversion_texts.h"
#include "support/in_process.h"

namespace precipconv {
namespace {

using testing::BufferReads;
using testing::ConsoleCapture;
using testing::name_of;
using testing::read_file;
using testing::records_shown;
using testing::ScriptedSource;
using testing::TempDir;
using testing::write_file;

std::string numbered_bytes(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i * 7 % 26);
  return bytes;
}

// How the reader takes the bytes: copied out, lent, or the two in turn.
enum class Taking { reads, lends, both };

TEST(ReadAhead, GivesTheSourcesBytesThenItsEndOrItsFailure) {
  struct Case {
    std::size_t size, chunk, block, blocks, request;
    bool fails;
  };
  const Case cases[] = {
      {0, 4, 8, 2, 16, false},    {0, 4, 8, 2, 16, true},     {1, 1, 1, 1, 1, false},
      {100, 7, 16, 3, 5, false},  {100, 7, 16, 3, 64, true},  {96, 16, 16, 2, 16, false},
      {96, 16, 16, 2, 16, true},  {1000, 3, 5, 4, 1000, true}, {4096, 1000, 64, 8, 100, false},
  };
  for (const Taking taking : {Taking::reads, Taking::lends, Taking::both}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << "size " << c.size << ", chunk " << c.chunk << ", block " << c.block
                                      << " x " << c.blocks << ", request " << c.request << ", fails " << c.fails
                                      << ", taking " << static_cast<int>(taking));
      const std::string bytes = numbered_bytes(c.size);
      ScriptedSource source(bytes, c.chunk, c.fails);
      ReadAhead ahead(source, -1, c.block, c.blocks);
      std::string got;
      std::string buffer(c.request, '\0');
      const auto take = [&](int turn) {
        if (taking == Taking::lends || (taking == Taking::both && turn % 2 == 1)) {
          const std::span<const char> lent = ahead.lend_bytes();
          EXPECT_LE(lent.size(), c.block);
          got.append(lent.data(), lent.size());
          return lent.size();
        }
        const std::size_t n = ahead.read(buffer);
        got.append(buffer, 0, n);
        return n;
      };
      std::string ending = "end";
      for (int turn = 0; turn < 100000; ++turn) {
        try {
          if (take(turn) == 0) break;
        } catch (const std::system_error& failure) {
          ending = failure.what();
          break;
        }
      }
      EXPECT_EQ(got, bytes);
      EXPECT_EQ(ending, c.fails ? "scripted: Input/output error" : "end");
      // The end stays the end, a failure stays the failure.
      if (c.fails) {
        EXPECT_THROW(ahead.read(buffer), std::system_error);
        EXPECT_THROW(static_cast<void>(ahead.lend_bytes()), std::system_error);
      } else {
        EXPECT_EQ(ahead.read(buffer), 0u);
        EXPECT_TRUE(ahead.lend_bytes().empty());
      }
    }
  }
}

TEST(ReadAhead, RecordsReadInTheLentBlocksAreThoseOfTheirCopies) {
  // Records across blocks, a CR LF split between two, records longer than
  // the longest kept, an empty one, a last one without its LF.
  std::string bytes;
  for (int i = 0; i < 40; ++i) {
    bytes += std::string(static_cast<std::size_t>(i * 7 % 23), static_cast<char>('a' + i % 26));
    bytes += i % 3 == 0 ? "\r\n" : "\n";
  }
  bytes += "last";
  for (const std::size_t block : {1u, 5u, 16u, 64u}) {
    for (const std::size_t max_record : {4u, 10u, 30u}) {
      for (const bool fails : {false, true}) {
        SCOPED_TRACE(::testing::Message() << "block " << block << ", longest " << max_record << ", fails " << fails);
        const BufferReads reads{.block = block, .max_record = max_record, .fails = fails};
        EXPECT_EQ(records_shown(bytes, reads, true), records_shown(bytes, reads, false));
      }
    }
  }
}

// Lends its text in blocks and refuses to be read: a buffer that copied
// the bytes out would fail.
class BlockLender final : public ByteSource, public ByteLender {
 public:
  BlockLender(std::string text, std::size_t block) : text_(std::move(text)), block_(block) {}
  std::size_t read(std::span<char> /*buffer*/) override {
    ADD_FAILURE() << "read instead of lent";
    return 0;
  }
  std::size_t lent_block_size() override { return block_; }
  std::span<const char> lend_bytes() override {
    const std::size_t size = std::min(block_, text_.size() - at_);
    const std::span<const char> bytes(text_.data() + at_, size);
    at_ += size;
    return bytes;
  }
  bool holds(const char* p) const { return p >= text_.data() && p < text_.data() + text_.size(); }

 private:
  std::string text_;
  std::size_t at_ = 0;
  std::size_t block_;
};

TEST(ReadAhead, ABufferReadsItsRecordsWhereTheLenderHoldsThem) {
  BlockLender lender("one\ntwo\nthree\nfour\nfive\n", 8);
  const FileEnds file{.source = &lender, .lender = &lender};
  InputFileBuffer buffer;
  buffer.reset(8, 10);
  std::string records;
  std::size_t in_place = 0;
  for (std::string_view record; buffer.next_record(file, record) == io_status::done;) {
    records += std::string(record) + ",";
    if (lender.holds(record.data())) ++in_place;
  }
  EXPECT_EQ(records, "one,two,three,four,five,");
  // Blocks "one\ntwo\n", "three\nfo", "ur\nfive\n": only "four" runs from
  // one block into the next, and is copied.
  EXPECT_EQ(in_place, 4u);
  EXPECT_EQ(buffer.bytes_read(), 24u);
}

// A record whose bytes have moved is gone: after a failed read a report
// shows no record rather than the bytes now standing at its old place.
TEST(ReadAhead, TheRecordReadLastIsGoneOnceItsBytesHaveMoved) {
  ScriptedSource source("abcdef\nghij", 16, true);
  const FileEnds file{.source = &source};
  InputFileBuffer buffer;
  buffer.reset(8, 16);
  std::string_view record;
  ASSERT_EQ(buffer.next_record(file, record), io_status::done);
  EXPECT_EQ(record, "abcdef");
  EXPECT_EQ(buffer.next_record(file, record), io_status::file_not_open_for_reading);
  EXPECT_EQ(buffer.last_record(), "");
  EXPECT_EQ(buffer.last_record_offset(), std::nullopt);
}

TEST(ReadAhead, PutsTheDescriptorBackAfterTheBytesHandedOut) {
  const TempDir dir;
  write_file("in.txt", numbered_bytes(10000));
  const int fd = ::open("in.txt", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::lseek(fd, 10, SEEK_SET), 10);
  {
    DescriptorSource file(fd);
    ReadAhead ahead(file, fd, 64, 4);
    std::array<char, 100> buffer{};
    std::size_t taken = 0;
    while (taken < 130) taken += ahead.read(std::span<char>(buffer.data(), std::min<std::size_t>(100, 130 - taken)));
  }
  EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 140);
  ::close(fd);
}

class ReadAheadUnit : public ::testing::Test {
 protected:
  static constexpr std::int16_t unit = 1;
  // Over the size from which a file is read ahead.
  const std::size_t lines = 2 * read_ahead_blocks * read_ahead_block / 8;

  std::string line(std::size_t i) {
    std::string text = std::to_string(i);
    return std::string(7 - text.size(), '0') + text;
  }

  TempDir dir;
  ConsoleCapture screen;
};

TEST_F(ReadAheadUnit, ALargeFileGivesEveryRecordInTurn) {
  std::string bytes;
  for (std::size_t i = 0; i < lines; ++i) bytes += line(i) + "\n";
  write_file("in.txt", bytes);
  ASSERT_EQ(open_unit(unit, name_of("in.txt"), ExistenceRule::must_exist), 0);
  constexpr Layout layout = make_layout("A7");
  std::size_t same = 0;
  for (std::size_t i = 0; i < lines; ++i) {
    std::array<char, 7> text{};
    ASSERT_EQ(read_fields(unit, layout, {text}, with_status), 0);
    if (std::string(text.data(), text.size()) == line(i)) ++same;
  }
  EXPECT_EQ(same, lines);
  std::array<char, 7> text{};
  EXPECT_EQ(read_fields(unit, layout, {text}, with_status), -1);
  close_unit(unit);
}

// The unit as a byte stream after some of its records: the stream goes on
// after the block those records came from, and the records after them are
// still the unit's, though the reading ahead has had that block back.
TEST_F(ReadAheadUnit, AStreamAfterRecordsGoesOnAfterTheirBlock) {
  std::string bytes;
  for (std::size_t i = 0; i < lines; ++i) bytes += line(i) + "\n";
  write_file("in.txt", bytes);
  ASSERT_EQ(open_unit(unit, name_of("in.txt"), ExistenceRule::must_exist), 0);
  std::array<char, 7> text{};
  ASSERT_EQ(read_fields(unit, make_layout("A7"), {text}, with_status), 0);
  ByteSource* stream = unit_byte_source(unit);
  ASSERT_NE(stream, nullptr);
  std::string streamed;
  std::string buffer(10000, '\0');
  for (std::size_t n; (n = stream->read(buffer)) > 0;) streamed.append(buffer, 0, n);
  EXPECT_EQ(streamed, bytes.substr(FileBufferSizes{}.read_block));
  // The thread has read later bytes into that block since; the unit's next
  // record is still the one after the first.
  ASSERT_EQ(read_fields(unit, make_layout("A7"), {text}, with_status), 0);
  EXPECT_EQ(std::string(text.data(), text.size()), line(1));
  close_unit(unit);
}

// The write after a read starts where the reads have taken the file to
// (one read block), not where the reading ahead had gone.
TEST_F(ReadAheadUnit, AWriteAfterReadsGoesWhereTheReadsLeftTheFile) {
  std::string bytes;
  for (std::size_t i = 0; i < lines; ++i) bytes += line(i) + "\n";
  write_file("data.txt", bytes);
  ASSERT_EQ(open_unit(unit, name_of("data.txt"), ExistenceRule::create_or_replace), 0);
  std::array<char, 7> text{};
  ASSERT_EQ(read_fields(unit, make_layout("A7"), {text}, with_status), 0);
  // Time for the reading ahead to go on beyond the block read, so that a
  // write at its place would show.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  write_record(unit, "written");
  // The records after it were read with the first block: they stay there to
  // be read, though the block read ahead has gone with the write.
  ASSERT_EQ(read_fields(unit, make_layout("A7"), {text}, with_status), 0);
  EXPECT_EQ(std::string(text.data(), text.size()), line(1));
  close_unit(unit);
  EXPECT_EQ(read_file("data.txt"), bytes.substr(0, FileBufferSizes{}.read_block) + "written\r\n");
}

}  // namespace
}  // namespace precipconv
