#pragma once
// Everything one conversion keeps, module by module: the record layer's
// console, units and layout texts (bound to the thread that creates the
// session, for the record statements), the daily output's dates and the
// readers' listener and error notes (handed to the writer and the readers).
// Every call of convert() has its own; what a run of conversions carries from
// one to the next comes in and goes back through the request's CarriedState.
#include "output/output_session.h"
#include "readers/reader_session.h"
#include "record_io/record_io_session.h"

namespace precipconv {

struct SessionSettings {
  RecordIoSettings record_io;
  OutputSettings output;
  ReaderListener* reader_listener = nullptr;
};

class ConversionSession {
 public:
  explicit ConversionSession(const SessionSettings& settings = {})
      : record_io(settings.record_io), output(settings.output), readers(settings.reader_listener) {}

  RecordIoSession record_io;
  OutputSession output;
  ReaderSession readers;
};

}  // namespace precipconv
