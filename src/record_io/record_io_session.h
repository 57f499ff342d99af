#pragma once
// What the record layer keeps for one run (a whole dialogue, or one
// conversion): the console, the unit table and the parsed layout texts. A
// session is bound to the thread that creates it for its lifetime, and the
// statements of that thread use it: runs on different threads share nothing.
#include <memory>
#include <string_view>

#include "record_io/console.h"
#include "record_io/io_status.h"
#include "record_io/program_end.h"
#include "record_io/thread_binding.h"
#include "record_io/unit.h"

namespace precipconv {

class ConsoleState;
class UnitTable;
class LayoutTextCache;

struct RecordIoSettings {
  ConsoleStreams console;
  // The console is connected as a unit under its name "CON" (the dialogue):
  // no file unit may be opened under that name.
  bool console_unit = true;
  FileBufferSizes buffers;
  bool fast_lanes = true;
};

class RecordIoSession {
 public:
  explicit RecordIoSession(const RecordIoSettings& settings);
  ~RecordIoSession();
  RecordIoSession(const RecordIoSession&) = delete;
  RecordIoSession& operator=(const RecordIoSession&) = delete;

  // Ends the run after a ProgramEnd: the stop line or the run-time error
  // report, then every unit closed with what was written, the console line
  // ended and the console written out. The exit status: 0 after a stop, 1
  // after a run-time error or a failure to write out.
  int finish(const ProgramEnd& end);

  // Closes every open unit with what was written: 0 or the first failure, whose
  // unit name is then in `failed_name`.
  IoStatus close_all_units(std::string& failed_name);

  ConsoleState& console() { return *console_; }
  // The console as a listener: the records of a conversion run inside this
  // session, shown as the session's own console statements would show them
  // (a record that cannot be written is the run-time error).
  ConsoleListener& shown_console_records();
  UnitTable& units() { return *units_; }
  LayoutTextCache& layout_texts() { return *layout_texts_; }
  bool fast_lanes() const { return fast_lanes_; }

 private:
  void report(IoStatus number, Operation operation, std::string_view unit_name);

  template <class T>
  using Part = std::unique_ptr<T, void (*)(T*)>;
  Part<ConsoleState> console_;
  Part<UnitTable> units_;
  Part<LayoutTextCache> layout_texts_;
  bool fast_lanes_;
  ThreadBinding<RecordIoSession> binding_{*this};
};

// The session bound to the calling thread; one must be.
RecordIoSession& current_record_io();

}  // namespace precipconv
