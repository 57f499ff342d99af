#pragma once
// Type 3: NOAA Release B files (free-form records led by a record code).
#include "readers/reader_context.h"

namespace precipconv {

void noaa_reader(ReaderContext& context);

}  // namespace precipconv
