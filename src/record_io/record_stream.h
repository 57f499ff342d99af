#pragma once
// The two ends every transfer talks to: a sink that takes output records and a
// source that hands out input records. Units, the console and internal texts
// implement them; layouts and free-form transfers use nothing else.
#include <string_view>

#include "record_io/io_status.h"

namespace precipconv {

class RecordSink {
 public:
  virtual ~RecordSink() = default;
  // Appends characters to the current record.
  virtual void append(std::string_view chars) = 0;
  // Ends the current record; the next append starts a new one.
  virtual void end_record() = 0;
  // The statement's layout met `stay` (only the console keeps its line open).
  virtual void stay() {}
  // The first failure met so far; 0 while all went well.
  virtual IoStatus status() const = 0;
};

class RecordSource {
 public:
  virtual ~RecordSource() = default;
  // Moves to the next record and gives its readable part (up to the first CR
  // or LF): 0, -1 at the end of the file, or an error number.
  virtual IoStatus next_record(std::string_view& record) = 0;
};

}  // namespace precipconv
