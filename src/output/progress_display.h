#pragma once
// The console's progress line of the daily writer, on its general path and on
// its fast lane alike.
#include <string_view>

#include "output/calendar.h"
#include "precipconv/console_listener.h"

namespace precipconv {

// Shows the date of a written day on the console's progress line: "+" returns
// to the start of the console line, so the dates replace each other.
void show_progress_on_console(const DateText& text, bool lanes);

// The same, the fast lane handing the record to the console's listener
// itself, when there is one, as the console would; inline, since it is
// called for every wet day.
inline void show_progress(const DateText& text, bool lanes, ConsoleListener* console_listener) {
  if (lanes && console_listener != nullptr)
    console_listener->progress_record(std::string_view(text.data(), text.size()));
  else
    show_progress_on_console(text, lanes);
}

}  // namespace precipconv
