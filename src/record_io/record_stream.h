#pragma once
// The two ends every transfer talks to: a sink that takes output records and a
// source that hands out input records. Units, the console and internal texts
// implement them; layouts and free-form transfers use nothing else.
#include <cstddef>
#include <string_view>

#include "record_io/io_status.h"

namespace precipconv {

class RecordSink {
 public:
  virtual ~RecordSink() = default;
  // Appends characters to the current record.
  virtual void append(std::string_view chars) = 0;
  // Appends `count` texts of `length` characters each that lie one after the
  // other from `texts` on, exactly as that many appends would; a sink for
  // which one append of them all is the same may override it.
  virtual void append_texts(const char* texts, std::size_t length, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) append(std::string_view(texts + i * length, length));
  }
  // Ends the current record; the next append starts a new one.
  virtual void end_record() = 0;
  // The statement's layout met `stay` (only the console keeps its line open).
  virtual void stay() {}
  // For the fast lanes, a record built in place: room in the sink's own buffer
  // for at most `size` characters, which end_lent_record(length) then ends as
  // a record, exactly as append of those characters and end_record would.
  // Null when the sink cannot lend the room without writing anything out
  // first: the caller then appends as ever, so the sink's writes fall where
  // they always fall.
  virtual char* lend_record(std::size_t /*size*/) { return nullptr; }
  virtual void end_lent_record(std::size_t /*length*/) {}
  // The first failure met so far; 0 while all went well.
  virtual IoStatus status() const = 0;
};

class RecordSource {
 public:
  virtual ~RecordSource() = default;
  // Moves to the next record and gives its readable part (up to the first CR
  // or LF): 0, -1 at the end of the file, or an error number.
  virtual IoStatus next_record(std::string_view& record) = 0;

  // For the fast lanes: the bytes from the next record's start to the end of
  // what the source holds (whole lines and perhaps the beginning of one), and
  // the longest readable part of a record. Empty for a source without a buffer.
  virtual std::string_view buffered_lines() const { return {}; }
  virtual std::size_t longest_record() const { return 0; }
  // A lane took the first `length` bytes of the buffered lines: `records`
  // whole lines ending in LF, of which the one that starts at `last_record` is
  // the record read last, as if next_record had handed out each of them.
  virtual void take_lines(std::size_t /*last_record*/, std::size_t /*length*/, std::size_t /*records*/) {}
};

}  // namespace precipconv
