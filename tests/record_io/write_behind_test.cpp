// The writing behind takes only blocks that cannot fail for the output's own
// size, writes them in their order after what the file held, and hands a
// failure of its own writes back at the end.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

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

}  // namespace
}  // namespace precipconv
