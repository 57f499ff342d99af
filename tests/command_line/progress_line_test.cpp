/*
 * Checks the wording of the progress line from fixed figures, then its drawing over real time. For
 * the drawing, the line and a message go to one memory file, whose bytes are read back once the
 * line object is gone, so their order shows what was erased, drawn and reported when. The two
 * waits must outlast the drawing timer.
 */
#include "command_line/progress_line.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/memory_file.h"

namespace precipconv::testing {
namespace {

TEST(ProgressLine, Text) {
  struct Case {
    ProgressFigures figures;
    std::size_t width;
    std::string text;
  };
  // Seconds left round up, 47.2 to 0:48, and 7500 gives 2:05:00. A total of 0 drops the
  // percentage, a day of 0 drops the date, and 2500 of 2000 bytes stops at 100%. Width 0 means no
  // cut; width 20 leaves 19 characters.
  const std::vector<Case> cases = {
      {{420'000'000, 1'000'000'000, 3, 200, 12'345'000, 47.2, 33482},
       0,
       "42% of 1.0 GB, 12.3 MB/s, 0:48 left, 3 of 200 files, at 19910901"},
      {{3'200'000, 0, 0, 1, 0, std::nullopt, 33482}, 0, "0 of 1 files, at 19910901"},
      {{1, 2'000'000, 0, 2, 1'000, 7500, 0}, 0, "0% of 2.0 MB, 0.0 MB/s, 2:05:00 left, 0 of 2 files"},
      {{2'500, 2'000, 1, 1, 0, std::nullopt, 0}, 0, "100% of 2 kB, 0.0 MB/s, 1 of 1 files"},
      {{420'000'000, 1'000'000'000, 3, 200, 12'345'000, 47.2, 33482}, 20, "42% of 1.0 GB, 12.3"},
  };
  for (const Case& row : cases) EXPECT_EQ(progress_text(row.figures, row.width), row.text);
}

// The line is drawn in place on a timer and erased at the end; a message
// erases it first, so the message starts in the first column. The bytes read
// are the read position of the input being converted.
TEST(ProgressLine, DrawnInPlaceAndClearedBeforeMessagesAndAtTheEnd) {
  const MemoryFile errors("stderr");
  const MemoryFile input("input", std::string(1000, 'x'));
  MessageSink sink(errors.fd());
  {
    ProgressLine progress(sink, errors.fd(), 2, 2000);
    const int watch = progress.watch_input(input.fd(), 1000);
    // Moves the shared read position without reading: 500 of 2000 bytes is the 25% expected below.
    ASSERT_EQ(::lseek(input.fd(), 500, SEEK_SET), 500);
    progress.note_day(33482);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    sink.error("st.txt", 7, "bad");
    // The watched 500 bytes give way to the finished file's 1000, which makes 50%.
    progress.unwatch_input(watch);
    progress.note_file_done(1000);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  const std::string bytes = errors.contents();
  const std::string erase = "\r\x1b[K";
  ASSERT_EQ(bytes.find(erase + "25% of 2 kB, "), 0U) << bytes;
  EXPECT_NE(bytes.find(", 0 of 2 files, at 19910901"), std::string::npos) << bytes;
  const std::size_t message = bytes.find("precipconv: st.txt: line 7: bad\n");
  ASSERT_NE(message, std::string::npos);
  EXPECT_EQ(bytes.substr(message - erase.size(), erase.size()), erase);
  // Searching from the message onwards accepts only a line drawn again after it.
  EXPECT_NE(bytes.find(erase + "50% of 2 kB, ", message), std::string::npos) << bytes;
  EXPECT_NE(bytes.find(" left, 1 of 2 files, at 19910901", message), std::string::npos) << bytes;
  EXPECT_EQ(bytes.substr(bytes.size() - erase.size()), erase);
}

}  // namespace
}  // namespace precipconv::testing
