#pragma once
// What the daily output keeps for one run: the date retained by date_text,
// the date the writer's fast lane carries from day to day, and whether the
// console shows the progress line and the summary. Bound to its thread like
// the record layer's session.
#include <cstdint>

#include "output/calendar.h"
#include "output/whole_day.h"
#include "record_io/thread_binding.h"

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
  ThreadBinding<OutputSession> binding_{*this};
};

inline OutputSession& current_output() { return ThreadBinding<OutputSession>::current(); }

// The date text of day n with the date retained by the current output session.
inline DateText session_date_text(std::int32_t n) { return date_text(n, current_output().retained_date); }

}  // namespace precipconv
