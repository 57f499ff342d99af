#pragma once
// The characters that separate and pad the record layer's fields.

namespace precipconv {

// A blank or a tab: layout texts, numeric fields and free-form values treat
// both alike.
constexpr bool is_blank_or_tab(char c) { return c == ' ' || c == '\t'; }

}  // namespace precipconv
