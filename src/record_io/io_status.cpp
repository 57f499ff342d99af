/*
 * Turns I/O status numbers into their English messages and lets the same numbers travel as
 * standard error codes; the error category takes its wording from the one switch, so both routes
 * agree.
 */
#include "record_io/io_status.h"

#include <string>

namespace precipconv {

// The views returned point at string literals, so a caller may keep one without copying it.
std::string_view io_status_message(IoStatus number) {
  switch (number) {
    case io_status::integer_overflow_on_input: return "INTEGER overflow on input";
    case io_status::invalid_integer: return "invalid INTEGER";
    case io_status::invalid_real: return "invalid REAL";
    case io_status::real_math_overflow: return "REAL math overflow";
    case io_status::multiple_radix_specifiers: return "multiple radix specifiers";
    case io_status::illegal_radix_specifier: return "illegal radix specifier";
    case io_status::terminal_buffer_overflow: return "terminal buffer overflow";
    case io_status::file_already_connected: return "file already connected to a different unit";
    case io_status::access_not_allowed: return "access not allowed";
    case io_status::file_not_found: return "file not found";
    case io_status::too_many_open_files: return "too many open files";
    case io_status::file_read_only: return "file read-only or locked against writing";
    case io_status::no_space_left: return "no space left on device";
    case io_status::file_not_open_for_reading: return "file not open for reading or file locked";
    case io_status::end_of_file_encountered: return "end of file encountered";
    case io_status::positive_integer_expected_in_repeat: return "positive integer expected in repeat field";
    case io_status::multiple_repeat_field: return "multiple repeat field";
    case io_status::invalid_number_in_input: return "invalid number in input";
    case io_status::internal_file_overflow: return "internal file overflow";
    // Done (0) and end of file (-1) have no case either, so they give an empty view just as an
    // unlisted number such as 6102 does.
    default: return {};
  }
}

namespace {

class IoStatusCategory final : public std::error_category {
 public:
  const char* name() const noexcept override { return "record I/O"; }
  std::string message(int number) const override {
    return std::string(io_status_message(static_cast<IoStatus>(number)));
  }
};

}  // namespace

const std::error_category& io_status_category() {
  // Error categories compare by address, so codes match only if they all share this one object; it
  // is built on the first call, and later calls return the same reference.
  static const IoStatusCategory category;
  return category;
}

}  // namespace precipconv
