/*
 * Sets up a conversion session whose console works on memory files and hands back what was written
 * to them. Descriptors go from the files into the streams, and from there into the session's
 * settings.
 */
#include "support/console_capture.h"

#include "record_io/console_unit.h"

namespace precipconv::testing {

namespace {

ConsoleStreams streams_of(const MemoryFile& input, const MemoryFile& output, const MemoryFile& errors,
                          bool interactive) {
  ConsoleStreams streams;
  streams.input_fd = input.fd();
  streams.output_fd = output.fd();
  streams.error_fd = errors.fd();
  streams.input_interactive = interactive;
  return streams;
}

}  // namespace

SessionSettings ConsoleCapture::settings_of(const ConsoleStreams& streams, const FileBufferSizes& buffers,
                                            bool fast_lanes) {
  SessionSettings settings;
  settings.record_io.console = streams;
  settings.record_io.buffers = buffers;
  settings.record_io.fast_lanes = fast_lanes;
  return settings;
}

// Members are initialised in the order of their declaration: the files must exist before streams_
// takes their descriptors, and streams_ before session_ uses it.
ConsoleCapture::ConsoleCapture(std::string_view typed, bool interactive, const FileBufferSizes& buffers,
                               bool fast_lanes)
    : input_("stdin", typed),
      output_("stdout"),
      errors_("stderr"),
      streams_(streams_of(input_, output_, errors_, interactive)),
      session_(settings_of(streams_, buffers, fast_lanes)) {}

std::string ConsoleCapture::output() const {
  // Brings pending console output into the file first; the status is dropped on purpose.
  static_cast<void>(flush_console());
  return output_.contents();
}

std::string ConsoleCapture::errors() const { return errors_.contents(); }

}  // namespace precipconv::testing
