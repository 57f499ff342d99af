#pragma once
// The ISO 8601 texts (YYYY-MM-DD) of day numbers, for rows that mostly
// follow each other day by day: the next day's text is stepped from the one
// before instead of worked out anew.
#include <array>
#include <cstdint>

#include "precipconv/dates.h"

namespace precipconv {

class IsoDates {
 public:
  // Writes the ten characters of day `number`'s date at `out`.
  char* put(std::int32_t number, char* out);

 private:
  void step_to_next_day();
  void set(std::int32_t number);
  void write_text();

  std::int32_t number_ = 0;  // 0 before the first
  Date date_;
  std::array<char, 10> text_{};
};

}  // namespace precipconv
