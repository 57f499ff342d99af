#pragma once
// Text for XML character data and attribute values.
#include <string>
#include <string_view>

namespace precipconv {

// Appends `text` escaped for XML (&, <, >, " and '). Bytes that are not
// well-formed UTF-8 and characters that XML does not allow (control
// characters other than tab, line feed and carriage return, U+FFFE, U+FFFF)
// become U+FFFD, so any description or file name gives a well-formed file.
void append_xml_text(std::string& out, std::string_view text);

}  // namespace precipconv
