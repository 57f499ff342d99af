#!/usr/bin/env python3
"""Writes the Earth Info (type 2) end-to-end cases tests/e2e/t2_*/.

Every case below is written out by hand: the input lines, the console bytes
the reader shows between the dialogue's description prompt and the summary,
the summary counts and the day records of the output file. This script only
spells out the Earth Info line format and the reader's console lines; the
dialogue's fixed console bytes and the output records come from fixtures.py,
so the cases stay short and readable. Run it from anywhere; it rewrites every
t2_ case folder it knows.
"""
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ folder among the case folders
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from fixtures import (FIRST_PASS, NEXT_PASS, NO_DAYS, STOP_AT_BLANK_NAME, STOP_ON_OPEN_LINE, answers,
                      conversion_error, day_record, description, ints, line, progress, summary,
                      write_case)


def conversion_error_stop(code):
    return conversion_error(code) + STOP_ON_OPEN_LINE


def total_warning(date, hourly_sum, stated_total):
    return line("") + line("Incorrect Total Precip: " + date + ints(hourly_sum, stated_total)) + line("")


def trace_value(count, start, last, text, real, hundredths):
    """Field count, start, last column (integers), the 10-column field text,
    the value as a free-form real (15 columns, given here as its text) and the
    hundredths."""
    return line(ints(count, start, last) + "%-10s" % text + "%15s" % real + " " + ints(hundredths))


# --- files ----------------------------------------------------------------------

LEAD = "050843|COOP|HOURLY|HPCP|"


def values(hours=None, total="0.00", dry="0.00"):
    """25 value field texts: hours 1 to 24 (dict hour -> text), then the total."""
    hours = hours or {}
    return [hours.get(h, dry) for h in range(1, 25)] + [total]


def record(date, fields, lead=LEAD, tail=""):
    """An Earth Info line: leading fields, the date, each value followed by "||"."""
    return lead + date + "|" + "".join(f + "||" for f in fields) + tail


def lines(*texts, end="\r\n"):
    return "".join(t + end for t in texts)


DESCRIPTION = "Station 7"

EXAMPLE = record("07/04/1948", values({5: "0.12"}, total="0.12"))
EXAMPLE_DAY = day_record(1948, 7, 4, {5: 12})

CASES = {}

# The example record: 12 hundredths at hour 5, the total agrees, nothing shown.
CASES["t2_example"] = dict(
    files={"in.txt": lines(EXAMPLE)},
    answers=answers(("in.txt", 2, "out.txt", DESCRIPTION)),
    stdout=(FIRST_PASS + progress("19480704") +
            summary("19480704", "19480704", 1, 0, 0) + STOP_AT_BLANK_NAME),
    expected={"out.txt": description(DESCRIPTION) + EXAMPLE_DAY},
)

# A stated total that differs from the hours is only reported; the next record
# agrees and shows nothing. What follows the 25th value field is not read.
CASES["t2_total_mismatch"] = dict(
    files={"in.txt": lines(
        record("07/04/1948", values({5: "0.12"}, total="0.13")),
        record("07/05/1948", values({1: "0.05", 24: "0.10"}, total="0.15"), tail="not|read|0.5"))},
    answers=answers(("in.txt", 2, "out.txt", DESCRIPTION)),
    stdout=(FIRST_PASS + total_warning("19480704", 12, 13) + progress("19480704") +
            progress("19480705") + summary("19480704", "19480705", 2, 0, 0) + STOP_AT_BLANK_NAME),
    expected={"out.txt": (description(DESCRIPTION) + EXAMPLE_DAY +
                          day_record(1948, 7, 5, {1: 5, 24: 10}))},
)

# Value texts and the hundredths they give; hour 9 is a field of exactly 10
# characters. The hours add up to -9804, while the total -98.04 (real32
# -98.0400009) gives -9803 after truncation toward zero: a warning.
CASES["t2_value_texts"] = dict(
    files={"in.txt": lines(record("07/04/1948", values(
        {1: "0.29", 2: "0.01", 3: "1.13", 4: ".005", 5: "0.015", 6: "-0.01", 7: "-99.99", 8: "",
         9: "0000000.50"}, total="-98.04")))},
    answers=answers(("in.txt", 2, "out.txt", DESCRIPTION)),
    stdout=(FIRST_PASS + total_warning("19480704", -9804, -9803) + progress("19480704") +
            summary("19480704", "19480704", 1, 0, 0) + STOP_AT_BLANK_NAME),
    expected={"out.txt": description(DESCRIPTION) + day_record(
        1948, 7, 4, {1: 29, 2: 1, 3: 113, 4: 0, 5: 1, 6: 0, 7: -9998, 8: 0, 9: 50})},
)

# The trace: the date copy, then one line per value field. The first record has
# four empty leading fields, so its fields of 4 characters start in columns
# 16, 22, 28, ... and the fifth, 0.12, stands in columns 40 to 43. The second
# record shows an empty field, a field of 10 characters and a flag after the
# third field, which stops the conversion after that field's trace line.
trace_first = "".join(
    trace_value(n, 16 + 6 * (n - 1), 19 + 6 * (n - 1), "0.12" if n in (5, 25) else "0.00",
                "1.200000E-01" if n in (5, 25) else "0.000000E+00", 12 if n in (5, 25) else 0)
    for n in range(1, 26))
CASES["t2_trace"] = dict(
    files={"in.txt": lines(
        record("07/04/1948", values({5: "0.12"}, total="0.12"), lead="||||"),
        "ID|N|X|Y|07/05/1948|||0000000.25||0.10|F|0.00||")},
    answers=answers(("in.txt", -2, "out.txt", DESCRIPTION)),
    stdout=(FIRST_PASS + line("07/04/1948") + trace_first + progress("19480704") +
            line("07/05/1948") +
            trace_value(1, 21, 20, "", "0.000000E+00", 0) +
            trace_value(2, 23, 32, "0000000.25", "2.500000E-01", 25) +
            trace_value(3, 35, 38, "0.10", "1.000000E-01", 10) +
            conversion_error_stop(7)),
    expected={"out.txt": description(DESCRIPTION) + EXAMPLE_DAY},
)

# Blank lines (empty, blanks only, a CR only) are skipped; records out of date
# order and a repeated date are delivered in file order, each once; the date
# separators are not examined. The writer counts the repeated day twice.
CASES["t2_file_order"] = dict(
    files={"in.txt": lines(
        "",
        record("07/05/1948", values({1: "0.01"}, total="0.01")),
        "        ",
        record("07/04/1948", values({2: "0.02"}, total="0.02")),
        "\r",
        record("07/05/1948", values()),
        record("07-06-1948", values({24: "0.03"}, total="0.03")), end="\n")},
    answers=answers(("in.txt", 2, "out.txt", DESCRIPTION)),
    stdout=(FIRST_PASS + progress("19480705") + progress("19480704") + progress("19480706") +
            summary("19480705", "19480706", 3, 1, -2) + STOP_AT_BLANK_NAME),
    expected={"out.txt": description(DESCRIPTION) + day_record(1948, 7, 5, {1: 1}) +
              day_record(1948, 7, 4, {2: 2}) + day_record(1948, 7, 6, {24: 3})},
)

# The day of the month is not compared with the month's length: 30 February
# is 1 March.
CASES["t2_date_feb_30"] = dict(
    files={"in.txt": lines(
        record("02/29/1948", values({12: "0.04"}, total="0.04")),
        record("02/30/1948", values({13: "0.02"}, total="0.02")))},
    answers=answers(("in.txt", 2, "out.txt", DESCRIPTION)),
    stdout=(FIRST_PASS + progress("19480229") + progress("19480301") +
            summary("19480229", "19480301", 2, 0, 0) + STOP_AT_BLANK_NAME),
    expected={"out.txt": description(DESCRIPTION) + day_record(1948, 2, 29, {12: 4}) +
              day_record(1948, 3, 1, {13: 2})},
)

# Two conversions in one run: an empty file and a file of blank lines deliver
# nothing and end normally.
CASES["t2_empty_files"] = dict(
    files={"empty.txt": "", "blank.txt": lines("", "     ", "")},
    answers=answers(("empty.txt", 2, "out1.txt", "Empty"), ("blank.txt", 2, "out2.txt", "Blank")),
    stdout=(FIRST_PASS + summary(*NO_DAYS) +
            NEXT_PASS + summary(*NO_DAYS) + STOP_AT_BLANK_NAME),
    expected={"out1.txt": description("Empty"), "out2.txt": description("Blank")},
)

# Hours of 20000000 inches each: every hour fits in 32 bits, their sum does
# not. The sum is shown exactly (it fills its 11 columns).
CASES["t2_sum_beyond_int32"] = dict(
    files={"in.txt": lines(record("07/04/1948", values(total="2.0E7", dry="2.0E7")))},
    answers=answers(("in.txt", 2, "out.txt", DESCRIPTION)),
    stdout=(FIRST_PASS + total_warning("19480704", 48000000000, 2000000000) +
            progress("19480704") + summary("19480704", "19480704", 1, 0, 0) + STOP_AT_BLANK_NAME),
    expected={"out.txt": description(DESCRIPTION) + day_record(
        1948, 7, 4, {h: 2000000000 for h in range(1, 25)})},
)

# Code 1: a line with three "|" only. The day delivered before stays in the file.
CASES["t2_error_1_three_bars"] = dict(
    files={"in.txt": lines(EXAMPLE, "050843|COOP|HOURLY HPCP 07/05/1948|0.00")},
    answers=answers(("in.txt", 2, "out.txt", DESCRIPTION)),
    stdout=FIRST_PASS + progress("19480704") + conversion_error_stop(1),
    expected={"out.txt": description(DESCRIPTION) + EXAMPLE_DAY},
)

# Code 6: letters in the date field.
CASES["t2_error_6_letters"] = dict(
    files={"in.txt": lines(record("07/O4/1948", values({5: "0.12"}, total="0.12")))},
    answers=answers(("in.txt", 2, "out.txt", DESCRIPTION)),
    stdout=FIRST_PASS + conversion_error_stop(6),
    expected={"out.txt": description(DESCRIPTION)},
)

# Code 6: a date without a day number (month 13) is refused right after the
# date's trace line, before any value field.
CASES["t2_error_6_month_13"] = dict(
    files={"in.txt": lines(record("13/04/1948", values({5: "0.12"}, total="0.12")))},
    answers=answers(("in.txt", -2, "out.txt", DESCRIPTION)),
    stdout=FIRST_PASS + line("13/04/1948") + conversion_error_stop(6),
    expected={"out.txt": description(DESCRIPTION)},
)

# Code 2: a value field of 11 characters.
CASES["t2_error_2_long_field"] = dict(
    files={"in.txt": lines(record("07/04/1948", values({3: "00000000.12"}, total="0.12")))},
    answers=answers(("in.txt", 2, "out.txt", DESCRIPTION)),
    stdout=FIRST_PASS + conversion_error_stop(2),
    expected={"out.txt": description(DESCRIPTION)},
)

# Code 2: a lone "." is no number (and no dry hour); the fields before it are
# traced, the bad one is not.
CASES["t2_error_2_lone_point"] = dict(
    files={"in.txt": lines(record("07/04/1948", values({1: "0.01", 2: "."}, total="0.01")))},
    answers=answers(("in.txt", -2, "out.txt", DESCRIPTION)),
    stdout=(FIRST_PASS + line("07/04/1948") + trace_value(1, 36, 39, "0.01", "1.000000E-02", 1) +
            conversion_error_stop(2)),
    expected={"out.txt": description(DESCRIPTION)},
)

# Code 0: a read failure before any record of the run (this file cannot be
# read at its start).
CASES["t2_error_0_read_failure"] = dict(
    files={},
    answers=answers(("/proc/self/mem", 2, "out.txt", DESCRIPTION)),
    stdout=FIRST_PASS + conversion_error_stop(0),
    expected={"out.txt": description(DESCRIPTION)},
)

# Code 4: the code of the last record converted, kept into the next conversion.
CASES["t2_error_4_read_failure"] = dict(
    files={"in.txt": lines(EXAMPLE)},
    answers=answers(("in.txt", 2, "out1.txt", DESCRIPTION), ("/proc/self/mem", 2, "out2.txt", "Next")),
    stdout=(FIRST_PASS + progress("19480704") + summary("19480704", "19480704", 1, 0, 0) +
            NEXT_PASS + conversion_error_stop(4)),
    expected={"out1.txt": description(DESCRIPTION) + EXAMPLE_DAY, "out2.txt": description("Next")},
)


if __name__ == "__main__":
    for case_name, case in CASES.items():
        write_case(case_name, **case)
