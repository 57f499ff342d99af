#pragma once
// Layouts given as text at run time, parsed once: the program builds the same
// few texts (such as "(i12)") for every value it writes. The cache belongs to
// the record-layer session.
#include <optional>
#include <string_view>

#include "record_io/layout.h"

namespace precipconv {

// The layout of the text, or nullptr when the text is not a layout. A short
// text is parsed once and kept; a kept entry is never replaced, so the result
// stays valid for the session. A text that is not kept (too long, or the cache
// is full) is parsed into `scratch`, whose literals then point into `text`.
const Layout* layout_of_text(std::string_view text, std::optional<Layout>& scratch);

}  // namespace precipconv
