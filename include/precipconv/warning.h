#pragma once
// The kinds of warning a reader gives while the conversion goes on.
#include <cstdint>

namespace precipconv {

enum class WarningKind : std::uint8_t {
  dates_out_of_sync,  // a storm header that disagrees with the running date and hour
  incorrect_total,    // an Earth Info day whose stated total does not match its hours
};

}  // namespace precipconv
