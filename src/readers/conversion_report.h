#pragma once
// The readers' reports: the conversion error line and the warnings, on the
// console and to the reader session's listener; the errors are noted in the
// reader session the reader was handed.
#include <cstdint>
#include <string_view>

#include "readers/reader_session.h"

namespace precipconv {

// "File Conversion Error, Code =" with the code on the console; the error, with
// the input unit's current line and the reason, is noted in the session.
// `column` (from 1, 0 for none) says where in the record the fault is.
void report_conversion_error(ReaderSession& notes, std::int16_t code, std::int16_t input_unit,
                             std::string_view reason, std::int32_t column = 0);

// The report, then the stop of the program.
[[noreturn]] void stop_with_conversion_error(ReaderSession& notes, std::int16_t code, std::int16_t input_unit,
                                             std::string_view reason, std::int32_t column = 0);

// A stop that prints its own message (no code); the reason is noted.
[[noreturn]] void stop_conversion(ReaderSession& notes, std::int16_t input_unit, std::string_view reason);

// Tells the listener of a warning whose console lines the reader wrote.
void report_warning(ReaderSession& notes, WarningKind kind, std::int16_t input_unit, std::int32_t day,
                    std::string_view text);

}  // namespace precipconv
