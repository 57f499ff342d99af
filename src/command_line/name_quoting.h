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

}  // namespace precipconv
