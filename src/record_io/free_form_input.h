#pragma once
// Free-form input: values separated by blanks, tabs, commas or record ends;
// r*v, r* and empty values between commas (nulls leave their item unchanged);
// "/" ends the read; apostrophe texts; the radix form for integers.
#include <span>

#include "record_io/items.h"
#include "record_io/record_stream.h"

namespace precipconv {

// One free-form read statement: starts with the source's next record and
// fills the items in turn, reading on into further records while items remain.
// With no items it takes exactly one record. Returns 0, -1 when the source ends
// first, or the error number of the value that failed.
IoStatus read_free_form_items(RecordSource& source, std::span<const InItem> items);

}  // namespace precipconv
