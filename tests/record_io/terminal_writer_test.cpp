// The terminal's writer thread: the blocks reach the file in the order they
// were handed over, whole, and a failed write is reported once, by the next
// call.
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "record_io/io_status.h"
#include "record_io/terminal_writer.h"

namespace {

using precipconv::TerminalWriter;
namespace io_status = precipconv::io_status;

TEST(TerminalWriter, WritesTheBlocksInTheirOrder) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  std::string received;
  // The reader drains the pipe while blocks are written, because a full pipe would block the
  // writer.
  std::thread reader([&] {
    char chunk[4096];
    for (ssize_t n; (n = ::read(ends[0], chunk, sizeof chunk)) > 0;) received.append(chunk, static_cast<std::size_t>(n));
  });
  std::string sent;
  {
    TerminalWriter writer(ends[1], 100000);
    for (int block = 0; block < 50; ++block) {
      // Sizes grow from 1000 to 74500 bytes, and the letter changes with each block, so swapped or
      // cut blocks show up.
      const std::string bytes(static_cast<std::size_t>(1000 + block * 1500), static_cast<char>('a' + block % 26));
      sent += bytes;
      EXPECT_EQ(writer.hand_over(bytes), io_status::done);
    }
    EXPECT_EQ(writer.wait(), io_status::done);
    // No wait follows, so the end of the writer's scope has to bring this block out.
    EXPECT_EQ(writer.hand_over("the last block, written out when the writer ends"), io_status::done);
    sent += "the last block, written out when the writer ends";
  }
  ::close(ends[1]);
  // The read loop ends only once the write end is closed, so the join comes after that close and
  // before received is looked at.
  reader.join();
  ::close(ends[0]);
  EXPECT_EQ(received, sent);
}

TEST(TerminalWriter, ReportsAFailedWriteOnceByTheNextCall) {
  const int read_only = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(read_only, 0);
  {
    TerminalWriter writer(read_only, 16);
    EXPECT_EQ(writer.hand_over("first"), io_status::done);
    EXPECT_NE(writer.wait(), io_status::done);
    // The failure was reported by the wait above and is cleared by that.
    EXPECT_EQ(writer.wait(), io_status::done);
    EXPECT_EQ(writer.hand_over("second"), io_status::done);
    // Reports the failure of the second block, not of the third.
    EXPECT_NE(writer.hand_over("third"), io_status::done);
  }
  ::close(read_only);
}

}  // namespace
