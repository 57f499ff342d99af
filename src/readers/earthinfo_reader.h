#pragma once
// Type 2: Earth Info files (one day per line, fields separated by "|").
#include "readers/reader_context.h"

namespace precipconv {

void earthinfo_reader(ReaderContext& context);

}  // namespace precipconv
