#pragma once
// The daily text file's writer: a sink of the conversion's days that writes
// the record of every wet day and shows its date on the console's progress
// line. The summary of the counts is written apart, at the end.
#include <cstdint>

#include "output/day_delivery.h"
#include "precipconv/day.h"

namespace precipconv {

class OutputSession;
class RecordSink;

class DailyTextWriter final : public DaySink {
 public:
  // Writes to the output unit; `session` holds the date the writer carries
  // from day to day and whether the console shows the progress line.
  DailyTextWriter(std::int16_t unit, OutputSession& session) : unit_(unit), session_(session) {}

  void take_day(const Day& day) override { take_day(day, hour_bits(day.hours)); }
  // The same, `bits` being hour_bits(day.hours), worked out by the caller.
  void take_day(const Day& day, std::uint32_t bits);
  void take_missing(std::int32_t /*first*/, std::int32_t /*count*/) override {}

 private:
  void write_general(const Day& day, bool lanes);

  std::int16_t unit_;
  OutputSession& session_;
  // The unit's sink, looked up at the first day: the conversion keeps the
  // unit open, as the same unit, from its first day to its last.
  RecordSink* sink_ = nullptr;
};

}  // namespace precipconv
