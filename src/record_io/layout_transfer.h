#pragma once
// Transfers that follow a record layout, on any record sink or source.
#include <span>

#include "record_io/internal_text.h"
#include "record_io/items.h"
#include "record_io/layout.h"
#include "record_io/record_stream.h"

namespace precipconv {

// Writes the items; ends the last record. Failures stay in the sink's status.
void write_with_layout(RecordSink& sink, const Layout& layout, std::span<const OutItem> items);
void write_with_layout(InternalTextSink& sink, const Layout& layout, std::span<const OutItem> items);

// Reads the items from the source's next record on: 0, -1 or the error number
// of the first failure (items before it keep their new values).
IoStatus read_with_layout(RecordSource& source, const Layout& layout, std::span<const InItem> items);
IoStatus read_with_layout(InternalTextSource& source, const Layout& layout, std::span<const InItem> items);

}  // namespace precipconv
