#!/usr/bin/env python3
"""Writes the dialogue's end-to-end cases tests/e2e/dialogue_*/.

Every console byte below is spelled out from the console rules (described in
fixtures.py, which holds the dialogue's fixed texts). The conversions use
inputs that deliver no day (an empty Earth Info file, a NOAA file of only its
end record), so each summary shows the zero range and counts.
Run it from anywhere; it rewrites every dialogue_ case folder it knows.
"""
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ folder among the case folders
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from fixtures import (AFTER_INPUT_NAME, BANNER, CRLF, DESCRIPTION_PROMPT, FORMAT_MENU, NEXT_BANNER,
                      NO_DAYS, OUTPUT_PROMPT, STOP_AFTER_READ, description, runtime_error, summary,
                      write_case as case)

# Written right after a console read: no line end before it.
OPEN_FAILURE_AFTER_READ = "File Conversion Error"
# Written after the empty line that follows the output name.
OPEN_FAILURE_ON_OPEN_LINE = CRLF + "File Conversion Error"

CONVERSION_TO_SUMMARY = AFTER_INPUT_NAME + summary(*NO_DAYS)

# --- input files that convert to nothing --------------------------------------

EMPTY_EARTHINFO = ""
NOAA_END_RECORD_ONLY = "10" + CRLF

NAME_OF_64 = "n" * 60 + ".txt"
assert len(NAME_OF_64) == 64


# --- the cases -------------------------------------------------------------------

def stops():
    case("dialogue_stop_at_enter_alone", "\n", BANNER + STOP_AFTER_READ)
    # The blank test looks at the 64 characters kept; what follows them does not count.
    case("dialogue_stop_at_blank_first_64_columns", " " * 64 + "in.txt\n", BANNER + STOP_AFTER_READ,
         files={"in.txt": EMPTY_EARTHINFO})
    for label, typed in (("0", "0"), ("4", "4"), ("minus_4", "-4"), ("minus_32768", "-32768")):
        case("dialogue_stop_at_format_" + label, "in.txt\n%s\n" % typed,
             BANNER + FORMAT_MENU + STOP_AFTER_READ,
             files={"in.txt": NOAA_END_RECORD_ONLY}, expected={"in.txt": NOAA_END_RECORD_ONLY})
    # A null answer keeps the format type of the record: 0 in the first pass.
    case("dialogue_stop_at_null_format_in_first_pass", "in.txt\n,\n", BANNER + FORMAT_MENU + STOP_AFTER_READ,
         files={"in.txt": NOAA_END_RECORD_ONLY})
    case("dialogue_stop_at_blank_output_name", "in.txt\n2\n\n",
         BANNER + FORMAT_MENU + OUTPUT_PROMPT + STOP_AFTER_READ,
         files={"in.txt": EMPTY_EARTHINFO})


def failed_opens():
    # A missing file, then a directory: each gives the error right after its name.
    case("dialogue_input_cannot_be_opened", "missing.txt\ndata\n\n",
         BANNER + OPEN_FAILURE_AFTER_READ + NEXT_BANNER + OPEN_FAILURE_AFTER_READ + NEXT_BANNER +
         STOP_AFTER_READ,
         files={"data/kept.txt": "a file in a folder" + CRLF})
    case("dialogue_output_named_like_input_in_other_case", "in.txt\n3\nIN.TXT\n\n",
         BANNER + FORMAT_MENU + OUTPUT_PROMPT + OPEN_FAILURE_ON_OPEN_LINE + NEXT_BANNER + STOP_AFTER_READ,
         files={"in.txt": NOAA_END_RECORD_ONLY}, expected={"in.txt": NOAA_END_RECORD_ONLY})
    # The same file under another path, and through a symbolic link: the input
    # must not be cut off by opening it as the output.
    one_refusal = BANNER + FORMAT_MENU + OUTPUT_PROMPT + OPEN_FAILURE_ON_OPEN_LINE
    # The console is connected under the name CON: a file of that name, in any
    # letter case, is already connected, as input and as output.
    case("dialogue_file_named_con_is_connected", "con\nin.txt\n3\nCon\n\n",
         BANNER + OPEN_FAILURE_AFTER_READ + NEXT_BANNER + FORMAT_MENU + OUTPUT_PROMPT +
         OPEN_FAILURE_ON_OPEN_LINE + NEXT_BANNER + STOP_AFTER_READ,
         files={"con": NOAA_END_RECORD_ONLY, "in.txt": NOAA_END_RECORD_ONLY},
         expected={"con": NOAA_END_RECORD_ONLY})
    case("dialogue_output_is_input_by_other_path", "in.txt\n3\n./in.txt\nin.txt\n3\nlink.txt\n\n",
         one_refusal + CRLF + one_refusal + NEXT_BANNER + STOP_AFTER_READ,
         files={"in.txt": NOAA_END_RECORD_ONLY}, symlinks={"link.txt": "in.txt"},
         expected={"in.txt": NOAA_END_RECORD_ONLY})


def names_that_do_not_fit():
    # The first 64 columns name in.txt, but a character stands in column 65.
    case("dialogue_input_name_longer_than_64_refused", "in.txt" + " " * 58 + "x\n\n",
         BANNER + OPEN_FAILURE_AFTER_READ + NEXT_BANNER + STOP_AFTER_READ,
         files={"in.txt": EMPTY_EARTHINFO})
    # The output name's first 64 characters name an existing file, which stays as it was.
    case("dialogue_output_name_longer_than_64_refused", "in.txt\n2\n%sx\n\n" % NAME_OF_64,
         BANNER + FORMAT_MENU + OUTPUT_PROMPT + OPEN_FAILURE_ON_OPEN_LINE + NEXT_BANNER + STOP_AFTER_READ,
         files={"in.txt": EMPTY_EARTHINFO, NAME_OF_64: "kept" + CRLF},
         expected={NAME_OF_64: "kept" + CRLF})
    # 64 characters fit, and blanks after them are no reason to refuse.
    case("dialogue_names_of_64_characters", "in.txt%s\n2\n%s%s\nFits\n\n" % (" " * 70, NAME_OF_64, " " * 10),
         BANNER + CONVERSION_TO_SUMMARY + NEXT_BANNER + STOP_AFTER_READ,
         files={"in.txt": EMPTY_EARTHINFO}, expected={NAME_OF_64: description("Fits")})


def conversions():
    case("dialogue_output_file_replaced", "in.txt\n2\nout.txt\nNew content\n\n",
         BANNER + CONVERSION_TO_SUMMARY + NEXT_BANNER + STOP_AFTER_READ,
         files={"in.txt": EMPTY_EARTHINFO,
                "out.txt": ("an older and much longer output file " * 3 + CRLF) * 40},
         expected={"out.txt": description("New content")})
    case("dialogue_description_padded_to_64", "in.txt\n2\nout.txt\nStation 42\n\n",
         BANNER + CONVERSION_TO_SUMMARY + NEXT_BANNER + STOP_AFTER_READ,
         files={"in.txt": EMPTY_EARTHINFO}, expected={"out.txt": "Station 42" + " " * 54 + CRLF})
    seventy = "".join(chr(ord("A") + i % 26) for i in range(70))
    case("dialogue_description_cut_at_64", "in.txt\n3\nout.txt\n%s\n\n" % seventy,
         BANNER + CONVERSION_TO_SUMMARY + NEXT_BANNER + STOP_AFTER_READ,
         files={"in.txt": NOAA_END_RECORD_ONLY}, expected={"out.txt": seventy[:64] + CRLF})
    # Empty lines do not answer the format prompt: the read goes on with the next line.
    case("dialogue_enter_alone_at_format_prompt", "in.txt\n\n\n2\nout.txt\nAfter two empty lines\n\n",
         BANNER + CONVERSION_TO_SUMMARY + NEXT_BANNER + STOP_AFTER_READ,
         files={"in.txt": EMPTY_EARTHINFO}, expected={"out.txt": description("After two empty lines")})
    # Answers with CR LF line ends: the CR ends each record like the LF.
    case("dialogue_answers_with_crlf", "in.txt\r\n2\r\nout.txt\r\nTyped on another system\r\n\r\n",
         BANNER + CONVERSION_TO_SUMMARY + NEXT_BANNER + STOP_AFTER_READ,
         files={"in.txt": EMPTY_EARTHINFO}, expected={"out.txt": description("Typed on another system")})
    # Two conversions in one run, the second with a negative type; the screen
    # is not cleared again and the second banner follows the first summary.
    case("dialogue_two_passes", "end.txt\n3\na.txt\nFirst pass\nempty.txt\n-2\nb.txt\nSecond pass\n\n",
         BANNER + CONVERSION_TO_SUMMARY + NEXT_BANNER + CONVERSION_TO_SUMMARY + NEXT_BANNER + STOP_AFTER_READ,
         files={"end.txt": NOAA_END_RECORD_ONLY, "empty.txt": EMPTY_EARTHINFO},
         expected={"a.txt": description("First pass"), "b.txt": description("Second pass"),
                   "end.txt": NOAA_END_RECORD_ONLY})
    # A null answer ("," or "/") at the format prompt keeps the type of the
    # pass before, made positive: the later passes convert as type 3 without
    # trace lines.
    case("dialogue_null_format_keeps_type_of_pass_before",
         "end.txt\n-3\na.txt\nFirst pass\nend.txt\n,\nb.txt\nSecond pass\nend.txt\n/\nc.txt\nThird pass\n\n",
         BANNER + CONVERSION_TO_SUMMARY + NEXT_BANNER + CONVERSION_TO_SUMMARY + NEXT_BANNER +
         CONVERSION_TO_SUMMARY + NEXT_BANNER + STOP_AFTER_READ,
         files={"end.txt": NOAA_END_RECORD_ONLY},
         expected={"a.txt": description("First pass"), "b.txt": description("Second pass"),
                   "c.txt": description("Third pass")})


def runtime_errors():
    # A failed console read ends its line: no line end follows the prompt.
    case("dialogue_format_not_an_integer", "in.txt\nx\n", BANNER + FORMAT_MENU,
         files={"in.txt": EMPTY_EARTHINFO},
         stderr=runtime_error("CON", 6101, "invalid INTEGER"), status=1)
    case("dialogue_format_beyond_int16", "in.txt\n-32769\n", BANNER + FORMAT_MENU,
         files={"in.txt": EMPTY_EARTHINFO},
         stderr=runtime_error("CON", 6100, "INTEGER overflow on input"), status=1)
    # The answers end at the description prompt: the output file was created
    # at its open and holds nothing.
    case("dialogue_answers_end_at_description", "in.txt\n2\nout.txt\n",
         BANNER + FORMAT_MENU + OUTPUT_PROMPT + DESCRIPTION_PROMPT,
         files={"in.txt": EMPTY_EARTHINFO}, expected={"out.txt": ""},
         stderr=runtime_error("CON", 6501, "end of file encountered"), status=1)
    case("dialogue_no_answers_at_all", "", BANNER,
         stderr=runtime_error("CON", 6501, "end of file encountered"), status=1)


if __name__ == "__main__":
    stops()
    failed_opens()
    names_that_do_not_fit()
    conversions()
    runtime_errors()
