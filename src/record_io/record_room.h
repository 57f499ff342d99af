#pragma once
// A record built in place in a unit's output buffer: the fast lane of
// write_record for records made character by character (the day records),
// which saves building them aside and copying them in.
#include <cstddef>
#include <cstdint>

namespace precipconv {

class RecordSink;

class RecordRoom {
 public:
  // Room for a record of at most `size` characters on the open unit, when
  // the unit can lend it now; otherwise none, and the caller writes the record
  // with write_record.
  RecordRoom(std::int16_t unit, std::size_t size);
  // The same on the unit's sink (unit_sink) looked up before; none for null.
  RecordRoom(RecordSink* sink, std::size_t size);
  RecordRoom(const RecordRoom&) = delete;
  RecordRoom& operator=(const RecordRoom&) = delete;

  // Where the record's characters go; null when no room was lent.
  char* data() const { return data_; }
  // Ends the record of the first `length` characters of the room.
  void end(std::size_t length);

 private:
  RecordSink* sink_ = nullptr;
  char* data_ = nullptr;
};

}  // namespace precipconv
