// The writing behind takes only blocks that cannot fail for the output's own
// size, writes them in their order after what the file held, and hands a
// failure of its own writes back at the end.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "precipconv/conversion.h"
#include "precipconv/formats.h"
#include "record_io/os_status.h"
#include "record_io/owned_descriptor.h"
#include "record_io/write_behind.h"
#include "support/conversion_texts.h"
#include "support/file_size_limit.h"
#include "support/in_process.h"

namespace precipconv {
namespace {

using testing::read_file;
using testing::TempDir;

constexpr std::size_t block_size = 64;

OwnedDescriptor open_for_writing(const char* name, int more_flags = 0) {
  return OwnedDescriptor(::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | more_flags, 0644));
}

// Block n: its number's digits over and over, n % block_size + 1 bytes of it.
std::string block_text(std::size_t n) {
  std::string text;
  while (text.size() <= n % block_size) text += std::to_string(n);
  return text.substr(0, n % block_size + 1);
}

// Hands `text` over in a block of its own; what take() says.
bool hand_over(WriteBehind& behind, const std::string& text) {
  auto block = std::make_unique<char[]>(block_size);
  std::memcpy(block.get(), text.data(), text.size());
  return behind.take(block, text.size()) && block != nullptr;
}

TEST(WriteBehind, WritesTheBlocksItTakesInOrderAfterWhatTheFileHeld) {
  TempDir dir;
  const OwnedDescriptor out = open_for_writing("out.txt");
  ASSERT_GE(out.get(), 0);
  ASSERT_EQ(::write(out.get(), "head\n", 5), 5);
  std::unique_ptr<WriteBehind> behind = WriteBehind::start(out.get(), block_size);
  ASSERT_NE(behind, nullptr);
  std::string expected = "head\n";
  // Many more blocks than the ring holds, each of another length.
  for (std::size_t n = 0; n < 500; ++n) {
    ASSERT_TRUE(hand_over(*behind, block_text(n)));
    expected += block_text(n);
  }
  EXPECT_EQ(behind->finish(), io_status::done);
  // After the end the caller writes on where the blocks ended.
  EXPECT_FALSE(hand_over(*behind, "late"));
  ASSERT_EQ(::write(out.get(), "tail\n", 5), 5);
  EXPECT_EQ(read_file("out.txt"), expected + "tail\n");
}

TEST(WriteBehind, TakesOnlyARegularFileWrittenAtItsPosition) {
  TempDir dir;
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  const OwnedDescriptor read_end(pipe_ends[0]);
  const OwnedDescriptor write_end(pipe_ends[1]);
  EXPECT_EQ(WriteBehind::start(write_end.get(), block_size), nullptr);
  const OwnedDescriptor device(::open("/dev/null", O_WRONLY | O_CLOEXEC));
  EXPECT_EQ(WriteBehind::start(device.get(), block_size), nullptr);
  const OwnedDescriptor appending = open_for_writing("appended.txt", O_APPEND);
  EXPECT_EQ(WriteBehind::start(appending.get(), block_size), nullptr);
  EXPECT_EQ(WriteBehind::start(-1, block_size), nullptr);
}

// The block that would pass the limit is the caller's: its own write fails
// where it would have failed without the thread, after every byte before it.
TEST(WriteBehind, LeavesTheBlockBeyondTheFileSizeLimitToTheCaller) {
  TempDir dir;
  constexpr std::size_t limit = 10 * block_size + 7;
  const testing::FileSizeLimit size_limit(limit);
  const OwnedDescriptor out = open_for_writing("out.txt");
  std::unique_ptr<WriteBehind> behind = WriteBehind::start(out.get(), block_size);
  ASSERT_NE(behind, nullptr);
  const std::string full(block_size, 'x');
  std::size_t taken = 0;
  while (hand_over(*behind, full)) ++taken;
  EXPECT_EQ(taken, 10u);
  EXPECT_EQ(behind->finish(), io_status::done);
  EXPECT_EQ(read_file("out.txt"), std::string(10 * block_size, 'x'));
}

// With less room on the file system than it needs, no block goes behind: the
// caller's own write then meets a full disk where it always did.
TEST(WriteBehind, LeavesEveryBlockToTheCallerWhenTheDiskIsNearlyFull) {
  TempDir dir;
  const OwnedDescriptor out = open_for_writing("out.txt");
  constexpr std::uint64_t more_than_any_disk = ~std::uint64_t{0};
  std::unique_ptr<WriteBehind> behind = WriteBehind::start(out.get(), block_size, more_than_any_disk);
  ASSERT_NE(behind, nullptr);
  EXPECT_FALSE(hand_over(*behind, "first\n"));
  EXPECT_EQ(behind->finish(), io_status::done);
  EXPECT_EQ(read_file("out.txt"), "");
}

// A descriptor that cannot be written (opened for reading) stands for a write
// that fails on the thread: the failure comes back at the end, and no block
// is taken after it.
TEST(WriteBehind, AWriteThatFailsOnTheThreadComesBackAtTheEnd) {
  TempDir dir;
  testing::write_file("in.txt", "kept\n");
  const OwnedDescriptor in(::open("in.txt", O_RDONLY | O_CLOEXEC));
  std::unique_ptr<WriteBehind> behind = WriteBehind::start(in.get(), block_size);
  ASSERT_NE(behind, nullptr);
  EXPECT_TRUE(hand_over(*behind, "lost\n"));
  EXPECT_EQ(behind->finish(), status_of_write_failure(EBADF));
  EXPECT_FALSE(hand_over(*behind, "after\n"));
  EXPECT_EQ(read_file("in.txt"), "kept\n");
}

// The threads of this process, counted while each day is delivered.
struct ThreadsSeen final : ConversionListener {
  void day_counted(const Day& /*day*/) override {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++count;
    most = std::max(most, count);
  }
  std::size_t most = 0;
};

std::string noaa_year() {
  std::string input = "4 1901 1 1901 12\n";
  for (int month = 1; month <= 12; ++month)
    for (int day = 1; day <= 28; ++day)
      input += "8 901 " + std::to_string(month) + " " + std::to_string(day) + "\n9 " + std::to_string(day % 24 + 1) +
               " " + std::to_string(month * day) + "\n9 25 0\n";
  return input;
}

// The switch of the fast lanes turns the writing behind off: the conversion
// then writes every block itself, with no thread beside it. An output of
// less than two full blocks never starts the thread either: its first full
// block is always the conversion's own write.
TEST(WriteBehind, RunsOnAThreadOnlyWithTheFastLanesOnAndFromTheSecondBlock) {
  TempDir dir;
  testing::write_file("in.txt", noaa_year());
  const auto most_threads = [](bool fast_lanes, std::size_t write_block) {
    ConversionRequest request;
    request.format = find_input_format(3);
    ThreadsSeen seen;
    request.listener = &seen;
    FileBufferSizes buffers;
    buffers.write_block = write_block;
    EXPECT_EQ(convert_named_files(request, "in.txt", "out.txt", EngineSettings{fast_lanes, buffers}).result,
              ConversionResult::converted);
    return seen.most;
  };
  const std::size_t without = most_threads(false, 256);
  EXPECT_EQ(most_threads(true, 256), without + 1);
  // One full block, then the rest: the conversion writes both itself.
  const std::size_t output_size = read_file("out.txt").size();
  EXPECT_EQ(most_threads(true, output_size * 2 / 3), without);
}

// The dialogue writes its output in place: over an older and longer file, the
// blocks written behind and the conversion's own first and last writes leave
// exactly the new output, as the general path's writes do.
TEST(WriteBehind, AnOutputReplacedInPlaceByTheDialogueIsTheWholeNewOne) {
  TempDir dir;
  testing::write_file("in.txt", noaa_year());
  const std::string old_output(200000, 'x');
  const auto converted = [&old_output](bool fast_lanes) {
    testing::write_file("out.txt", old_output);
    ProgramSettings settings;
    settings.buffers.write_block = 256;  // a few hundred blocks, most of them behind
    settings.fast_lanes = fast_lanes;
    EXPECT_EQ(testing::run_in_process(testing::one_pass("3"), false, settings).exit_status, 0);
    return read_file("out.txt");
  };
  const std::string behind = converted(true);
  EXPECT_GT(behind.size(), 20 * 256u);
  EXPECT_EQ(behind, converted(false));
}

}  // namespace
}  // namespace precipconv
