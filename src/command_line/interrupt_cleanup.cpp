#include "command_line/interrupt_cleanup.h"

#include <pthread.h>

#include <array>
#include <cstdlib>
#include <utility>

namespace precipconv {

namespace {

// Every signal that ends the process by default and can be caught, except
// those a fault raises in the thread that made it (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGTRAP, SIGSYS, SIGABRT) and SIGPIPE, which is a failed write. The
// real-time signals are added where they are known.
constexpr std::array interrupt_signals = {SIGHUP,  SIGINT,    SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2,
                                          SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGIO};

// A signal that is ignored (nohup, a background job) stays ignored.
bool is_ignored(int signal_number) {
  struct sigaction current {};
  return ::sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

[[noreturn]] void end_by_signal(int signal_number) {
  std::signal(signal_number, SIG_DFL);
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, signal_number);
  ::pthread_sigmask(SIG_UNBLOCK, &just_this, nullptr);
  ::raise(signal_number);
  std::_Exit(128 + signal_number);
}

}  // namespace

InterruptCleanup::InterruptCleanup(TemporaryFiles& files, std::function<void()> before_exit)
    : files_(files), before_exit_(std::move(before_exit)) {
  sigemptyset(&signals_);
  for (const int signal_number : interrupt_signals)
    if (!is_ignored(signal_number)) sigaddset(&signals_, signal_number);
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number)
    if (!is_ignored(signal_number)) sigaddset(&signals_, signal_number);
  // A file past the size limit (ulimit -f) is a failed write (EFBIG) of that
  // output, not the end of the process with its temporary file left.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &previous_file_size_action_);
  // SIGTERM is blocked even when ignored: it also wakes the watcher at the end.
  // SIGPIPE is blocked so that a closed standard output is a failed write (and
  // the run goes on to its end and its clean-up), not the end of the process.
  sigset_t blocked = signals_;
  sigaddset(&blocked, SIGTERM);
  sigaddset(&blocked, SIGPIPE);
  ::pthread_sigmask(SIG_BLOCK, &blocked, &previous_mask_);
  watcher_ = std::thread([this] { watch(); });
}

InterruptCleanup::~InterruptCleanup() {
  finished_.store(true);
  // Wakes the watcher with a signal it waits for; it sees that the run is over.
  ::pthread_kill(watcher_.native_handle(), SIGTERM);
  watcher_.join();
  // Our SIGTERM, or a SIGPIPE of a failed write, still pending would end the
  // process on unblocking; the run has dealt with both.
  for (const int signal_number : {SIGTERM, SIGPIPE}) {
    sigset_t pending;
    sigpending(&pending);
    if (sigismember(&pending, signal_number) != 1) continue;
    sigset_t just_this;
    sigemptyset(&just_this);
    sigaddset(&just_this, signal_number);
    timespec no_wait{};
    ::sigtimedwait(&just_this, nullptr, &no_wait);
  }
  ::pthread_sigmask(SIG_SETMASK, &previous_mask_, nullptr);
  ::sigaction(SIGXFSZ, &previous_file_size_action_, nullptr);
}

void InterruptCleanup::watch() {
  sigset_t waited = signals_;
  sigaddset(&waited, SIGTERM);
  int signal_number = 0;
  for (;;) {
    if (::sigwait(&waited, &signal_number) != 0) continue;
    if (finished_.load()) return;
    if (sigismember(&signals_, signal_number) == 1) break;
  }
  if (before_exit_) before_exit_();
  files_.close_and_remove_all();
  end_by_signal(signal_number);
}

}  // namespace precipconv
