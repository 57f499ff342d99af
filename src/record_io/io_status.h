#pragma once
// I/O statuses and run-time error numbers, with their messages: one table.
#include <cstdint>
#include <string_view>
#include <system_error>

namespace precipconv {

// 0 done, -1 end of file, otherwise an error number (6000 plus an index).
using IoStatus = std::int16_t;

namespace io_status {
inline constexpr IoStatus done = 0;
inline constexpr IoStatus end_of_file = -1;

inline constexpr IoStatus integer_overflow_on_input = 6100;
inline constexpr IoStatus invalid_integer = 6101;
inline constexpr IoStatus invalid_real = 6103;
inline constexpr IoStatus real_math_overflow = 6104;
inline constexpr IoStatus multiple_radix_specifiers = 6302;
inline constexpr IoStatus illegal_radix_specifier = 6303;
inline constexpr IoStatus terminal_buffer_overflow = 6407;
inline constexpr IoStatus file_already_connected = 6413;
inline constexpr IoStatus access_not_allowed = 6414;
inline constexpr IoStatus file_not_found = 6416;
inline constexpr IoStatus too_many_open_files = 6417;
inline constexpr IoStatus file_read_only = 6421;
inline constexpr IoStatus no_space_left = 6422;
inline constexpr IoStatus file_not_open_for_reading = 6500;
inline constexpr IoStatus end_of_file_encountered = 6501;
inline constexpr IoStatus positive_integer_expected_in_repeat = 6502;
inline constexpr IoStatus multiple_repeat_field = 6503;
inline constexpr IoStatus invalid_number_in_input = 6504;
inline constexpr IoStatus internal_file_overflow = 6600;
}  // namespace io_status

// The message of an error number ("invalid INTEGER" for 6101); empty for an unknown number.
std::string_view io_status_message(IoStatus number);

// The error numbers as a std::error_category: how a byte stream of the record
// layer's own throws a failure whose number must come through unchanged.
const std::error_category& io_status_category();

}  // namespace precipconv
