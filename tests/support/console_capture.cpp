#include "support/console_capture.h"

#include "record_io/console_unit.h"

namespace precipconv::testing {

ConsoleCapture::ConsoleCapture(std::string_view typed, bool interactive)
    : input_("stdin", typed), output_("stdout"), errors_("stderr") {
  streams_.input_fd = input_.fd();
  streams_.output_fd = output_.fd();
  streams_.error_fd = errors_.fd();
  streams_.input_interactive = interactive;
  reset_console(streams_);
}

// The console lets go of the memory files before they are closed.
ConsoleCapture::~ConsoleCapture() { reset_console(ConsoleStreams{}); }

std::string ConsoleCapture::output() const {
  flush_console();
  return output_.contents();
}

std::string ConsoleCapture::errors() const { return errors_.contents(); }

}  // namespace precipconv::testing
