// Every test runs in a session of its own, made fresh when the test starts:
// what one test leaves in the console, the units or the counts never reaches
// the next. The session's console takes its output and drops it; a test that
// looks at the console makes a ConsoleCapture, which binds a session of its own.
#include <gtest/gtest.h>

#include <memory>

#include "conversion/conversion_session.h"

namespace precipconv::testing {
namespace {

class DroppedConsole final : public ConsoleListener {
 public:
  void console_record(std::string_view /*head*/, std::string_view /*tail*/) override {}
};

class SessionPerTest final : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo& /*test*/) override {
    SessionSettings settings;
    settings.record_io.console.input_fd = -1;
    settings.record_io.console.error_fd = -1;
    settings.record_io.console.output_handler = &dropped_;
    session_ = std::make_unique<ConversionSession>(settings);
  }
  void OnTestEnd(const ::testing::TestInfo& /*test*/) override { session_.reset(); }

 private:
  DroppedConsole dropped_;
  std::unique_ptr<ConversionSession> session_;
};

const bool registered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new SessionPerTest);
  return true;
}();

}  // namespace
}  // namespace precipconv::testing
