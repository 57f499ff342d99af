#pragma once
// The classes of single characters that the record layer's fields and the
// lanes test: blanks and decimal digits.

namespace precipconv {

// A blank or a tab: layout texts, numeric fields and free-form values treat
// both alike.
constexpr bool is_blank_or_tab(char c) { return c == ' ' || c == '\t'; }

// '0' to '9' (one unsigned comparison).
constexpr bool is_decimal_digit(char c) { return static_cast<unsigned>(c) - unsigned{'0'} < 10; }

}  // namespace precipconv
