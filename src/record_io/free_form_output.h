#pragma once
// Free-form output: a leading blank (the carriage control), then the items;
// integers in 11 columns, reals in 15, one more blank between two numbers;
// 79 columns after the leading blank, numbers that do not fit start a new
// record, texts are split.
#include <span>

#include "record_io/items.h"
#include "record_io/record_stream.h"

namespace precipconv {

inline constexpr int free_form_line_columns = 79;

void write_free_form_items(RecordSink& sink, std::span<const OutItem> items);

}  // namespace precipconv
