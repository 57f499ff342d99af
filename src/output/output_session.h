#pragma once
// What the daily output keeps for one run: the date retained by date_text,
// the date the writer's fast lane carries from day to day, and whether the
// console shows the progress line and the summary. Handed to the daily
// writer and, through their context, to the readers.
#include <cstdint>

#include "output/calendar.h"
#include "output/whole_day.h"

namespace precipconv {

struct OutputSettings {
  bool console_reports = true;  // the progress line and the summary on the console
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
