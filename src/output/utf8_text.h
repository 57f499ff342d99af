#pragma once
// UTF-8 as the texts that people and other programs read need it checked.
#include <cstddef>
#include <string_view>

namespace precipconv {

// The length of the valid multi-byte UTF-8 sequence at the start of `bytes`;
// 0 when there is none (an ASCII byte, overlong forms, surrogates and values
// past U+10FFFF are none).
std::size_t utf8_sequence_length(std::string_view bytes);

}  // namespace precipconv
