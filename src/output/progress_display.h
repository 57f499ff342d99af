#pragma once
// The console's progress line of the daily writer, on its general path and on
// its fast lane alike.
#include "output/calendar.h"

namespace precipconv {

// Shows the date of a written day on the console's progress line: "+" returns
// to the start of the console line, so the dates replace each other.
void show_progress(const DateText& text, bool lanes);

}  // namespace precipconv
