#pragma once
// Type 1: storm files (a title line, then storms of a header and its value records).
#include "readers/reader_context.h"

namespace precipconv {

void storm_reader(ReaderContext& context);

}  // namespace precipconv
