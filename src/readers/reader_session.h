#pragma once
// What the readers keep for one run: who hears of their warnings, the last
// conversion error, and the Earth Info reader's error code, which a dialogue
// keeps from one conversion to the next. Handed to the readers in their
// context (reader_context.h).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "precipconv/warning.h"

namespace precipconv {

class ReaderListener {
 public:
  virtual ~ReaderListener() = default;
  // `line` is the input record the warning is about; `day` its day number (0 for none).
  virtual void warning(WarningKind kind, std::int64_t line, std::int32_t day, std::string_view text) = 0;
};

// A conversion error as a reader reported it.
struct ConversionError {
  bool reported = false;
  std::int16_t code = 0;  // 0 for a stop without a code
  std::int64_t line = 0;  // the input record read last when it was found; 0 for none
  std::string reason;
  std::string record;       // that record's text, as read; empty for none
  std::int32_t column = 0;  // where in it the reader found the fault (from 1); 0 when it does not say
  std::optional<std::uint64_t> offset;  // where that record begins in the input, when known
};

class ReaderSession {
 public:
  explicit ReaderSession(ReaderListener* listener = nullptr) : listener_(listener) {}
  ReaderSession(const ReaderSession&) = delete;
  ReaderSession& operator=(const ReaderSession&) = delete;

  ReaderListener* listener() const { return listener_; }
  ConversionError error;
  std::int16_t earthinfo_error_code = 0;

 private:
  ReaderListener* listener_;
};

}  // namespace precipconv
