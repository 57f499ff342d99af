#pragma once
// Everything one run keeps, module by module, bound to the thread that creates
// it: the record layer's console, units and layout texts, the daily output's
// counts and date, the readers' listener and error notes. The dialogue runs
// all its passes in one session; every call of convert() has its own.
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
