#pragma once
// A tiny model of a terminal screen, to see console bytes as a person sees
// them: printable characters overwrite the cell under the cursor, CR returns
// to column 0, LF moves down one row, BS moves back one column, and the control
// sequences ESC [ 2 J (clear the screen) and ESC [ H (cursor home) are obeyed.
// The screen has no height or width limit, so nothing scrolls or wraps.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace precipconv::testing {

struct TerminalScreen {
  std::vector<std::string> rows;  // every row the cursor has reached, cells as written
  std::size_t clears = 0;         // ESC [ 2 J seen
  bool drawn_before_first_clear = false;
  std::string unknown_bytes;      // controls and sequences the model does not know
};

TerminalScreen render_terminal(std::string_view bytes);

}  // namespace precipconv::testing
