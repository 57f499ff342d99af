#pragma once
// While it lives: an interrupt (SIGINT, SIGTERM, SIGHUP, SIGQUIT and every
// other signal that would end the process and can be caught) stops the
// creation and the commits of outputs, removes the temporary outputs and then
// ends the process by that signal, as it would have ended without us. The signals are taken by a thread of our own with sigwait, so
// that the removal runs as ordinary code, under the list's lock. A closed
// standard output (SIGPIPE) and a file past the size limit (SIGXFSZ) are
// failed writes meanwhile.
#include <atomic>
#include <csignal>
#include <functional>
#include <thread>

#include "command_line/safe_output.h"

namespace precipconv {

class InterruptCleanup {
 public:
  // Must be made before any other thread of the run is started: the threads
  // inherit the blocked signals. `before_exit` runs first on an interrupt.
  InterruptCleanup(TemporaryFiles& files, std::function<void()> before_exit);
  ~InterruptCleanup();
  InterruptCleanup(const InterruptCleanup&) = delete;
  InterruptCleanup& operator=(const InterruptCleanup&) = delete;

 private:
  void watch();

  TemporaryFiles& files_;
  std::function<void()> before_exit_;
  sigset_t signals_{};
  sigset_t previous_mask_{};
  struct sigaction previous_file_size_action_ {};
  std::atomic<bool> finished_{false};
  std::thread watcher_;
};

}  // namespace precipconv
