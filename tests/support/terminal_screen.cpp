/*
 * Replays console bytes on a grid of rows in one pass. render_terminal turns each plain byte into
 * a Screen call, while an ESC goes to take_sequence, whose returned length moves the loop past the
 * whole sequence. Bytes the model cannot act on are gathered, so a test can notice them.
 */
#include "support/terminal_screen.h"

#include <utility>

namespace precipconv::testing {

namespace {

constexpr char escape = '\x1b';

class Screen {
 public:
  Screen() { result_.rows.emplace_back(); }

  void put(char c) {
    std::string& row = result_.rows[row_];
    // A line feed keeps the column, so the cursor may stand beyond the row's end; the gap is
    // filled with spaces. "ab", LF, "c" gives "ab" and then "c" after two spaces.
    if (row.size() <= column_) row.resize(column_ + 1, ' ');
    row[column_] = c;
    ++column_;
    if (result_.clears == 0) result_.drawn_before_first_clear = true;
  }
  void carriage_return() { column_ = 0; }
  void line_feed() {
    ++row_;
    if (result_.rows.size() <= row_) result_.rows.resize(row_ + 1);
  }
  void backspace() {
    if (column_ > 0) --column_;
  }
  void clear() {
    // Rows are emptied but kept and the cursor stays put, so row_ remains a valid index.
    for (std::string& row : result_.rows) row.clear();
    ++result_.clears;
  }
  void home() {
    row_ = 0;
    column_ = 0;
  }
  void unknown(std::string_view bytes) { result_.unknown_bytes += bytes; }

  TerminalScreen result() && { return std::move(result_); }

 private:
  TerminalScreen result_;
  std::size_t row_ = 0;
  std::size_t column_ = 0;
};

// The control sequence that starts at `at` (ESC [ parameters final byte);
// returns its length.
std::size_t take_sequence(std::string_view bytes, std::size_t at, Screen& screen) {
  std::size_t end = at + 1;
  if (end < bytes.size() && bytes[end] == '[') {
    ++end;
    while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7e)) ++end;
  }
  // ESC [ 2 J has its final byte at offset 3, which gives length 4. A sequence cut off by the end
  // of the text takes all that remains.
  const std::size_t length = end < bytes.size() ? end - at + 1 : bytes.size() - at;
  const std::string_view sequence = bytes.substr(at, length);
  if (sequence == "\x1b[2J")
    screen.clear();
  else if (sequence == "\x1b[H")
    screen.home();
  else
    screen.unknown(sequence);
  return length;
}

}  // namespace

TerminalScreen render_terminal(std::string_view bytes) {
  Screen screen;
  for (std::size_t at = 0; at < bytes.size();) {
    const char c = bytes[at];
    if (c == escape) {
      at += take_sequence(bytes, at, screen);
      continue;
    }
    if (c == '\r')
      screen.carriage_return();
    else if (c == '\n')
      screen.line_feed();
    else if (c == '\b')
      screen.backspace();
    else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f)
      screen.put(c);
    else
      screen.unknown(bytes.substr(at, 1));
    ++at;
  }
  return std::move(screen).result();
}

}  // namespace precipconv::testing
