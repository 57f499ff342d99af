#include "output/progress_display.h"

#include <string_view>

#include "record_io/transfer.h"

namespace precipconv {

namespace {

constexpr Layout progress_layout = make_layout(R"("+  ", A10)");

}  // namespace

void show_progress_on_console(const DateText& text, bool lanes) {
  if (!lanes) {
    write_fields(console, progress_layout, {text});
    return;
  }
  // The record the progress layout writes: its literal, then the date right
  // aligned in ten columns.
  write_record(console, ConsoleListener::progress_head, std::string_view(text.data(), text.size()));
}

}  // namespace precipconv
