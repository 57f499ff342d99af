#pragma once
// File names in the texts a person reads (messages, trace lines, text
// summaries): a name that holds control bytes, or bytes a terminal might take
// for them, is quoted in the shell's escape form ('a'$'\n''b'), so that it can
// neither forge a line nor reach the terminal raw; any other name is shown as
// it is. JSON escapes names itself.
#include <cstddef>
#include <string>
#include <string_view>

namespace precipconv {

std::string quoted_name(std::string_view name);

// The length of the valid UTF-8 sequence at the start of `bytes`; 0 when
// there is none (overlong forms, surrogates and values past U+10FFFF are not
// valid).
std::size_t utf8_sequence_length(std::string_view bytes);

}  // namespace precipconv
