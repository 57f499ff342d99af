#include "record_io/layout_cursor.h"

#include <gtest/gtest.h>

#include <string>

namespace precipconv {
namespace {

// Logs what the cursor does: 'lit', /, X3, stay, and the data elements taken.
struct Recorder {
  std::string log;
  void literal(std::string_view text) { log += "'" + std::string(text) + "' "; }
  bool record_end() {
    log += "/ ";
    return true;
  }
  void skip(int n) { log += "X" + std::to_string(n) + " "; }
  void stay() { log += "stay "; }
};

std::string walk(const Layout& layout, int items) {
  LayoutCursor cursor(layout);
  Recorder recorder;
  for (int i = 0; i < items; ++i) {
    const Element* e = cursor.next_data(recorder);
    if (e == nullptr) {
      recorder.log += "none ";
      break;
    }
    recorder.log += "D" + std::to_string(e->width) + " ";
  }
  cursor.finish(recorder);
  return recorder.log;
}

TEST(LayoutCursor, FollowsTheLayoutAroundItsItems) {
  struct Row {
    const char* layout;
    int items;
    const char* log;
  };
  const Row rows[] = {
      {R"(" ? ", stay)", 0, "' ? ' stay "},
      {R"("+  ", A10)", 1, "'+  ' D10 "},
      {"4I2, 2I4", 6, "D2 D2 D2 D2 D4 D4 "},
      {"4I2, 2I4", 2, "D2 D2 "},
      // The layout starts again with a record end while items remain.
      {"I1, I2", 5, "D1 D2 / D1 D2 / D1 "},
      // After the last item: literals, / and stay up to the next data element.
      {R"(I5, ", month =", I3, /, /)", 2, "D5 ', month =' D3 / / "},
      {R"(/, " a", I8, /, " b", I8)", 1, "/ ' a' D8 / ' b' "},
      {R"(I2, 1X, I2, 1X, I4)", 3, "D2 X1 D2 X1 D4 "},
      {R"("only")", 2, "none 'only' "},
      {"550A1", 3, "D1 D1 D1 "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.layout);
    Layout layout;
    ASSERT_TRUE(parse_layout(row.layout, layout));
    EXPECT_EQ(walk(layout, row.items), row.log);
  }
}

}  // namespace
}  // namespace precipconv
