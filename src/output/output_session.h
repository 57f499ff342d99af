#pragma once
// What the daily output keeps for one run: the date retained by date_text,
// the date the writer's fast lane carries from day to day, and whether and
// where the console shows the progress line. Handed to the daily
// writer and, through their context, to the readers.
#include <cstdint>

#include "output/calendar.h"
#include "output/whole_day.h"
#include "precipconv/console_listener.h"

namespace precipconv {

struct OutputSettings {
  bool console_reports = true;  // the progress line on the console
  // What takes the console's records, when a listener does (a conversion's
  // console): the fast lane hands it the progress records itself, without
  // the detour through the console.
  ConsoleListener* console_listener = nullptr;
};

class OutputSession {
 public:
  explicit OutputSession(const OutputSettings& settings = {}) : settings_(settings) {}
  OutputSession(const OutputSession&) = delete;
  OutputSession& operator=(const OutputSession&) = delete;

  const OutputSettings& settings() const { return settings_; }
  CalendarDate retained_date;  // all zero until date_text first gives a date
  CarriedDate carried_date;    // the writer's fast lane's last day

 private:
  OutputSettings settings_;
};

}  // namespace precipconv
