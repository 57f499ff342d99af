#pragma once
// Layouts given as text at run time, parsed once: the program builds the same
// few texts (such as "(i12)") for every value it writes.
#include <string_view>

#include "record_io/layout.h"

namespace precipconv {

// The layout of the text, or nullptr when the text is not a layout. The result
// is meant for one statement: a later call may reuse its place.
const Layout* layout_of_text(std::string_view text);

}  // namespace precipconv
