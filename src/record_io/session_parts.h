#pragma once
// The parts of a record-layer session, each made and destroyed by the file
// that knows its insides.
#include "record_io/console.h"
#include "record_io/unit.h"

namespace precipconv {

class ConsoleState;
class UnitTable;
class LayoutTextCache;

ConsoleState* make_console_state(const ConsoleStreams& streams);
void destroy_console_state(ConsoleState* state);
ConsoleListener& shown_records(ConsoleState& state);

// `reserved_name` is the name of the console unit, or empty when there is none.
UnitTable* make_unit_table(const FileBufferSizes& sizes, std::string_view reserved_name);
void destroy_unit_table(UnitTable* table);

LayoutTextCache* make_layout_text_cache();
void destroy_layout_text_cache(LayoutTextCache* cache);

}  // namespace precipconv
