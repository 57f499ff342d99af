#include "command_line/progress_line.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/memory_file.h"

namespace precipconv::testing {
namespace {

TEST(ProgressLine, Text) {
  EXPECT_EQ(progress_text(3, 2000, 12.345, 33482, 0), "3 of 2000 files, 12.3 MB/s, 19910901");
  EXPECT_EQ(progress_text(0, 1, 0.0, 0, 0), "0 of 1 files, 0.0 MB/s");
  EXPECT_EQ(progress_text(3, 2000, 12.345, 33482, 20), "3 of 2000 files, 12");
}

// The line is drawn in place on a timer and erased at the end; a message
// erases it first, so the message starts in the first column.
TEST(ProgressLine, DrawnInPlaceAndClearedBeforeMessagesAndAtTheEnd) {
  const MemoryFile errors("stderr");
  MessageSink sink(errors.fd());
  {
    ProgressLine progress(sink, errors.fd(), 2);
    progress.note_day(33482);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    sink.error("st.txt", 7, "bad");
    progress.note_file_done(1000);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  const std::string bytes = errors.contents();
  const std::string erase = "\r\x1b[K";
  const std::size_t first = bytes.find(erase + "0 of 2 files, 0.0 MB/s, 19910901");
  ASSERT_EQ(first, 0U) << bytes;
  const std::size_t message = bytes.find("precipconv: st.txt: line 7: bad\n");
  ASSERT_NE(message, std::string::npos);
  EXPECT_EQ(bytes.substr(message - erase.size(), erase.size()), erase);
  EXPECT_NE(bytes.find(erase + "1 of 2 files, ", message), std::string::npos);
  EXPECT_EQ(bytes.substr(bytes.size() - erase.size()), erase);
}

}  // namespace
}  // namespace precipconv::testing
