#pragma once
// Read statements on a file unit: layout (for field reads), items and records
// chosen by the fuzz input.
#include "fuzz_support.h"

namespace precipconv::fuzzing {

enum class ReadForm : std::uint8_t { fields, free_form };

// The input: an options byte, the item list, for field reads a layout line,
// then the records of the file.
//
// Options: bits 0-3 give the read block of the second run (1 to 16 bytes),
// bits 4-5 the longest record kept (8192, 8, 33 or 140 characters),
// bits 6 and 7 a step back before the second and the third statement.
// Items: a count byte (0 to 6 items), then one byte per item: bits 0-1 the
// type (int16, int32, real32, text), bits 2-3 the number of elements less 1,
// bits 4-7 the text length (1 + 3 x n).
//
// Three read statements run on the file twice, once with the default buffer
// sizes and items preset to one sentinel, once with the tiny read block and
// another sentinel: the statuses must agree and every element must either
// hold its sentinel in both runs or the same value. Statuses are the defined
// numbers. The first statement is checked by properties that need no model
// of the layout walk: a layout without data elements reads one record and
// gives no value; a failed field read leaves its failing item unchanged; a
// text item takes no numeric field and a number no A field, and when both are
// all of one kind a statement that completes gives every item its value; a
// repeat count reads as that many elements; one more record at the end of the
// file changes nothing for a statement that completes or fails and keeps the
// values given before the end of the file; a record without CR or LF read as
// an internal text gives what the file gives; standard input read by the
// console (without a status: the run-time error report gives the number)
// gives what the file gives, when its records fit the console's 132
// characters; the statement without its last item gives the other items the
// same values.
void fuzz_record_read(ReadForm form, Bytes input);

}  // namespace precipconv::fuzzing
