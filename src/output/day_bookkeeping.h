#pragma once
// What the daily writer does for every day it takes, on its general path and
// on its fast lane alike: the counts, the listener, the progress line.
#include <cstdint>

#include "output/calendar.h"

namespace precipconv {

class OutputSession;

// Counts a day of the given real32 total and lets the listener hear of it;
// true for a wet day (a total other than 0), which is to be written.
bool count_day(OutputSession& session, std::int32_t day, float total);

// Shows the date of a written day on the console's progress line: "+" returns
// to the start of the console line, so the dates replace each other.
void show_progress(const DateText& text, bool lanes);

}  // namespace precipconv
