#!/usr/bin/env python3
"""Writes the NOAA Release B (type 3) end-to-end cases tests/e2e/t3_*/.

Each case below is worked out by hand: the input file, the reader's console
lines (period lines, trace lines, progress of the written days, the conversion
error), the summary counts and the day records of the output file. The script
only adds the dialogue's fixed console bytes around them and spells out the
record formats (what all case scripts share, the console rules included, is in
fixtures.py). Run it from anywhere; it rewrites every t3_ case folder it knows.
"""
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ folder among the case folders
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from fixtures import (CRLF, FIRST_PASS, NEXT_PASS, NO_DAYS, STOP_AT_BLANK_NAME, answers,
                      conversion_error, day_record, description, ints, line, progress,
                      runtime_error, summary, text_file, write_case)

# --- the reader's console lines -------------------------------------------------


def trace(year, month, day):
    return line(ints(year, month, day))


def period_lines(start_year, start_month, end_year, end_month):
    """The period layout: two text lines, then two empty records (the second leaves the line open)."""
    return (line("starting year =%5d, month =%3d" % (start_year, start_month)) +
            line("  ending year =%5d, month =%3d" % (end_year, end_month)) +
            CRLF + CRLF)


# --- the passes -----------------------------------------------------------------

DESCRIPTION = "Station 7 NOAA"
ONE_PASS = answers(("in.txt", 3, "out.txt", DESCRIPTION))
ONE_PASS_TRACED = answers(("in.txt", -3, "out.txt", DESCRIPTION))


def converted(name, lines, middle, counts, records, answers_text=ONE_PASS, **file_options):
    """One pass over in.txt: the reader's console lines, the summary, the stop."""
    write_case(name, answers_text, FIRST_PASS + middle + summary(*counts) + STOP_AT_BLANK_NAME,
               files={"in.txt": text_file(lines, **file_options)},
               expected={"out.txt": description(DESCRIPTION) + "".join(records)})


def passes(name, runs, traced=False, format_answers=None):
    """Several passes, one per (file lines, reader's console lines, counts, records);
    `format_answers` gives each pass's answer at the format prompt."""
    files, outputs, stdout, typed = {}, {}, "", []
    for i, (lines, middle, counts, records) in enumerate(runs):
        stem = "abcdefgh"[i]
        files[stem + ".txt"] = text_file(lines)
        outputs[stem + "_out.txt"] = description("Pass " + stem) + "".join(records)
        stdout += (FIRST_PASS if i == 0 else NEXT_PASS) + middle + summary(*counts)
        answer = format_answers[i] if format_answers else (-3 if traced else 3)
        typed.append((stem + ".txt", answer, stem + "_out.txt", "Pass " + stem))
    write_case(name, answers(*typed), stdout + STOP_AT_BLANK_NAME, files=files, expected=outputs)


JULY_1948 = period_lines(1948, 7, 1948, 7)
JULY_PERIOD = "4 1948 7 1948 7"


def july(day):
    return "194807%02d" % day


# --- the cases ------------------------------------------------------------------

# The example file (DOS line ends): 1 to 3 July dry, 4 July with 12 at hour 5
# and 3 at hour 6, 5 to 31 July dry; 31 days delivered, one written.
EXAMPLE = [JULY_PERIOD, "8 948 7 4", "9 5 12", "9 6 3", "9 25 15", "10"]
EXAMPLE_RECORDS = [day_record(1948, 7, 4, {5: 12, 6: 3})]
converted("t3_example", EXAMPLE,
          JULY_1948 + progress(july(4)),
          (july(1), july(31), 1, 30, 0), EXAMPLE_RECORDS, line_end="\r\n")

# Without the end record the end of the file ends the data the same way.
converted("t3_example_without_end_record", EXAMPLE[:-1],
          JULY_1948 + progress(july(4)),
          (july(1), july(31), 1, 30, 0), EXAMPLE_RECORDS)

# The trace flag: one line of year, month and day per day record, shown when
# the record is read (4 July goes out only when 6 July's record opens its day).
converted("t3_trace_lines",
          [JULY_PERIOD, "8 948 7 4", "9 5 12", "9 25 0", "8 948 7 6", "9 24 1", "9 25 0", "10"],
          JULY_1948 + trace(1948, 7, 4) + trace(1948, 7, 6) + progress(july(4)) + progress(july(6)),
          (july(1), july(31), 2, 29, 0),
          [day_record(1948, 7, 4, {5: 12}), day_record(1948, 7, 6, {24: 1})],
          answers_text=ONE_PASS_TRACED)

# Period years as they stand: 48 and 1948 both mean 1948; the period lines show
# them unchanged. July and August, all dry: 62 days, none written.
converted("t3_two_month_period", ["4 48 7 1948 8", "10"],
          period_lines(48, 7, 1948, 8),
          (july(1), "19480831", 0, 62, 0), [])

# Amounts of 0 or less leave their hour at zero; a later amount above 0 for
# the same hour replaces the earlier one, a later 0 or negative one does not.
# 5 July holds only such amounts and is a dry day.
converted("t3_zero_and_negative_amounts",
          [JULY_PERIOD, "8 948 7 4", "9 5 -1", "9 6 0", "9 7 4", "9 7 0", "9 7 -3",
           "9 8 2", "9 8 5", "9 25 0",
           "8 948 7 5", "9 5 -1", "9 6 0", "9 25 0", "10"],
          JULY_1948 + progress(july(4)),
          (july(1), july(31), 1, 30, 0),
          [day_record(1948, 7, 4, {7: 4, 8: 5})])

# Hours 0 and 26 give code 3: the day in progress (4 July) is not delivered,
# the days before it stay delivered, and the summary follows the failure.
for hour in (0, 26):
    converted("t3_hour_%d" % hour,
              [JULY_PERIOD, "8 948 7 3", "9 1 5", "9 25 0", "8 948 7 4", "9 2 6",
               "9 %d 5" % hour, "9 25 0", "10"],
              JULY_1948 + progress(july(3)) + conversion_error(3),
              (july(1), july(3), 1, 2, 0),
              [day_record(1948, 7, 3, {1: 5})])

# The file ends (without a last line end) inside 4 July's hour records: code 3.
converted("t3_end_of_file_inside_day",
          [JULY_PERIOD, "8 948 7 3", "9 1 5", "9 25 0", "8 948 7 4", "9 2 7"],
          JULY_1948 + progress(july(3)) + conversion_error(3),
          (july(1), july(3), 1, 2, 0),
          [day_record(1948, 7, 3, {1: 5})],
          final_line_end=False)

# A two-digit year field becomes the year 1048, which does not convert: code 3
# after its trace line. 6 July, in progress, is lost; 4 and 5 July stay.
converted("t3_year_1048",
          [JULY_PERIOD, "8 948 7 4", "9 5 12", "9 25 0", "8 948 7 6", "9 1 1", "9 25 0",
           "8 48 7 7", "9 1 1", "9 25 0", "10"],
          JULY_1948 + trace(1948, 7, 4) + trace(1948, 7, 6) + progress(july(4)) +
          trace(1048, 7, 7) + conversion_error(3),
          (july(1), july(5), 1, 4, 0),
          [day_record(1948, 7, 4, {5: 12})],
          answers_text=ONE_PASS_TRACED)

# A null answer at the format prompt keeps the type of the pass before, already
# made positive: the second and third passes convert as type 3 without the
# trace lines that the first pass (typed -3) shows.
EXAMPLE_CONSOLE = JULY_1948 + progress(july(4))
EXAMPLE_COUNTS = (july(1), "19480731", 1, 30, 0)
passes("t3_null_format_keeps_type_without_trace", [
    (EXAMPLE, JULY_1948 + trace(1948, 7, 4) + progress(july(4)), EXAMPLE_COUNTS, EXAMPLE_RECORDS),
    (EXAMPLE, EXAMPLE_CONSOLE, EXAMPLE_COUNTS, EXAMPLE_RECORDS),
    (EXAMPLE, EXAMPLE_CONSOLE, EXAMPLE_COUNTS, EXAMPLE_RECORDS),
], format_answers=["-3", ",", "/"])

# Year fields whose year would be above 9999: 9000 gives the year 10000, whose
# trace line comes before the date check and its code 3; 32767 is beyond the
# int16 range once 1000 is added: code 3 without a trace line. The next pass
# follows the failure's summary.
passes("t3_year_field_above_9999", [
    ([JULY_PERIOD, "8 948 7 3", "9 2 8", "9 25 0", "8 948 7 5", "9 1 1", "9 25 0",
      "8 9000 7 6", "9 1 1", "9 25 0", "10"],
     JULY_1948 + trace(1948, 7, 3) + trace(1948, 7, 5) + progress(july(3)) + trace(10000, 7, 6)
     + conversion_error(3),
     (july(1), july(4), 1, 3, 0),
     [day_record(1948, 7, 3, {2: 8})]),
    # Above 31767 the year does not fit an int16: no trace line.
    ([JULY_PERIOD, "8 32767 7 6", "9 1 1", "9 25 0", "10"],
     JULY_1948 + conversion_error(3),
     NO_DAYS, []),
], traced=True)

# Bad periods print their period lines, then code 2, and deliver nothing: a
# start month 13, a year above 9999, a start in January 1900 (period mark 0).
passes("t3_bad_period", [
    (["4 1948 13 1948 12", "8 948 7 4", "9 5 12", "9 25 0", "10"],
     period_lines(1948, 13, 1948, 12) + conversion_error(2), NO_DAYS, []),
    (["4 10000 1 10000 1", "10"],
     period_lines(10000, 1, 10000, 1) + conversion_error(2), NO_DAYS, []),
    (["4 1900 1 1900 1", "10"],
     period_lines(1900, 1, 1900, 1) + conversion_error(2), NO_DAYS, []),
])

# Lines that are neither period, day nor end records are skipped where those
# may stand: any other code, a stray hour record, an empty line, lines whose
# code is a null value (0, not the code of the line before). A day end record
# ends the day whatever its code, 8 included.
converted("t3_skipped_lines",
          ["7 1 2 3", JULY_PERIOD, "9 5 12", "", "7 1 2 3", "8 948 7 4", "9 5 12",
           "8 25 99", ",9 9", "/", "0", "10"],
          JULY_1948 + progress(july(4)),
          (july(1), july(31), 1, 30, 0),
          [day_record(1948, 7, 4, {5: 12})])

# A day end record with the code 10 ends the day and the data: the day record
# after it is never read.
converted("t3_day_end_10_25_0",
          [JULY_PERIOD, "8 948 7 4", "9 5 12", "10 25 0", "8 948 7 9", "9 1 50", "9 25 0"],
          JULY_1948 + progress(july(4)),
          (july(1), july(31), 1, 30, 0),
          [day_record(1948, 7, 4, {5: 12})])

# The same date twice is delivered twice, each time with its own hours; the
# writer counts both, so one day is "missing" less than none.
converted("t3_repeated_day",
          [JULY_PERIOD, "8 948 7 4", "9 5 12", "9 25 0", "8 948 7 4", "9 6 3", "9 25 0", "10"],
          JULY_1948 + progress(july(4)) + progress(july(4)),
          (july(1), july(31), 2, 30, -1),
          [day_record(1948, 7, 4, {5: 12}), day_record(1948, 7, 4, {6: 3})])

# A second period record ends the first period as the end of the data does:
# 30 July goes out with its hours and 31 July as a dry day before the new
# period lines; then September is filled. August is missing.
converted("t3_second_period",
          [JULY_PERIOD, "8 948 7 30", "9 12 4", "9 25 0", "4 1948 9 1948 9",
           "8 948 9 2", "9 1 6", "9 25 0", "10"],
          JULY_1948 + progress(july(30)) + period_lines(1948, 9, 1948, 9) + progress("19480902"),
          (july(1), "19480930", 2, 59, 31),
          [day_record(1948, 7, 30, {12: 4}), day_record(1948, 9, 2, {1: 6})])

# 10 July then 2 July: 1 to 9 July dry, 10 July, 2 July, and the end fill from
# 3 July on, so 3 to 10 July go out a second time: 2 + 38 deliveries over 31 days.
converted("t3_backward_step",
          [JULY_PERIOD, "8 948 7 10", "9 1 10", "9 25 0", "8 948 7 2", "9 2 20", "9 25 0", "10"],
          JULY_1948 + progress(july(10)) + progress(july(2)),
          (july(1), july(31), 2, 38, -9),
          [day_record(1948, 7, 10, {1: 10}), day_record(1948, 7, 2, {2: 20})])

# Nothing carries over from an earlier conversion: after a July pass, a file
# without a period record delivers nothing, and a day record before any period
# record is code 2 at once (no trace line), the summary following.
passes("t3_fresh_state_each_conversion", [
    (EXAMPLE, JULY_1948 + trace(1948, 7, 4) + progress(july(4)),
     (july(1), july(31), 1, 30, 0), EXAMPLE_RECORDS),
    (["7 1 2", "10"], "", NO_DAYS, []),
    (["7 1 2", "8 948 7 4", "9 5 12", "9 25 0", JULY_PERIOD, "10"],
     conversion_error(2), NO_DAYS, []),
], traced=True)

# Null values read as 0, never as the previous record's values: a null amount
# ("1*", or nothing between two commas) leaves its hour dry (hours 6 and 8
# after hour 5's 12), and so does a "/" right after the hour; a null year field
# gives the year 1000 and code 3 after its trace line.
converted("t3_null_values",
          [JULY_PERIOD, "8 948 7 4", "9 5 12", "9 6 1*", "9 7/", "9,8,,", "9 25 0", "8 948 7 6", "9 1 3",
           "9 25 0", "8,,7,9", "9 1 1", "9 25 0", "10"],
          JULY_1948 + trace(1948, 7, 4) + trace(1948, 7, 6) + progress(july(4)) +
          trace(1000, 7, 9) + conversion_error(3),
          (july(1), july(5), 1, 4, 0),
          [day_record(1948, 7, 4, {5: 12})],
          answers_text=ONE_PASS_TRACED)

# A day record dated on the day before the period is delivered like any other
# day outside the period, whether the next day record or the end of the data
# closes it; the whole period is filled.
passes("t3_period_mark_day", [
    ([JULY_PERIOD, "8 948 6 30", "9 3 7", "9 25 0", "8 948 7 2", "9 4 1", "9 25 0", "10"],
     JULY_1948 + progress("19480630") + progress(july(2)),
     ("19480630", july(31), 2, 30, 0),
     [day_record(1948, 6, 30, {3: 7}), day_record(1948, 7, 2, {4: 1})]),
    ([JULY_PERIOD, "8 948 6 30", "9 3 7", "9 25 0", "10"],
     JULY_1948 + progress("19480630"),
     ("19480630", july(31), 1, 31, 0),
     [day_record(1948, 6, 30, {3: 7})]),
])

# Record codes that cannot be read: out of the int16 range (F6100) or not an
# integer (F6101): code 1. The day in progress (4 July) is not delivered.
passes("t3_unreadable_record_code", [
    ([JULY_PERIOD, "8 948 7 4", "9 5 12", "9 25 0", "40000 1", "10"],
     JULY_1948 + conversion_error(1), (july(1), july(3), 0, 3, 0), []),
    (["abc", JULY_PERIOD, "10"], conversion_error(1), NO_DAYS, []),
])

# Once the code says day record, the line is read again without a status: a
# value out of the int16 range is the run-time error. The output file keeps
# the day written before; the open console line gets its line end at the end.
write_case("t3_day_record_value_overflow",
           answers(("in.txt", 3, "out.txt", DESCRIPTION), stop=False),
           FIRST_PASS + JULY_1948 + progress(july(2)) + CRLF,
           files={"in.txt": text_file([JULY_PERIOD, "8 948 7 2", "9 4 9", "9 25 0", "8 948 7 4", "9 1 1",
                                       "9 25 0", "8 948 7 99999", "9 1 1", "9 25 0", "10"])},
           expected={"out.txt": description(DESCRIPTION) + day_record(1948, 7, 2, {4: 9})},
           stderr=runtime_error("in.txt", 6100, "INTEGER overflow on input"),
           status=1)
