#!/usr/bin/env python3
"""Writes the storm-file (type 1) end-to-end cases tests/e2e/t1_*/.

Each case below is written out by hand: the input file, what the reader shows
on the console between the dialogue's description prompt and the summary, the
summary counts and the day records of the output file. This script only adds
the dialogue's fixed console bytes around them and spells out the record
formats (what all case scripts share is in fixtures.py), so the cases stay
short and readable. Run it from anywhere; it
rewrites every t1_ case folder it knows.
"""
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ folder among the case folders
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from fixtures import (CRLF, FIRST_PASS, NEXT_PASS, NO_DAYS, STOP_AT_BLANK_NAME, STOP_ON_OPEN_LINE,
                      answers, conversion_error, day_record, description, ints, line, progress,
                      runtime_error, summary, text_file, write_case)


def header(year, month, day, hour, values_count, duration):
    """A storm header, right-justified in the columns of 4I2, 2I4."""
    return "%2d%2d%2d%2d%4d%4d" % (year, month, day, hour, values_count, duration)


TITLE = "K7 storm file, station 7"
DESCRIPTION = "Station 7"
ONE_PASS = answers(("in.txt", 1, "out.txt", DESCRIPTION))
ONE_PASS_TRACED = answers(("in.txt", -1, "out.txt", DESCRIPTION))


def converted(name, lines, middle, counts, records, answers_text=ONE_PASS, **file_options):
    """One pass that converts in.txt to the end and shows the summary."""
    write_case(name, answers_text, FIRST_PASS + middle + summary(*counts) + STOP_AT_BLANK_NAME,
               files={"in.txt": text_file([TITLE] + lines, **file_options)},
               expected={"out.txt": description(DESCRIPTION) + "".join(records)})


def stopped(name, lines, middle, records, answers_text=ONE_PASS, **file_options):
    """One pass that the reader ends with a stop: no summary, no further pass."""
    write_case(name, answers_text, FIRST_PASS + middle + STOP_ON_OPEN_LINE,
               files={"in.txt": text_file([TITLE] + lines, **file_options)},
               expected={"out.txt": description(DESCRIPTION) + "".join(records)})


JULY_4 = "19480704"
JULY_5 = "19480705"

# --- the cases ------------------------------------------------------------------

# Three values at hours 5 to 7 of 4 July 1948, two dry hours after them; the
# day in progress is delivered at the end of the file.
converted("t1_example",
          [header(48, 7, 4, 5, 3, 5), "12", "3", "7"],
          progress(JULY_4),
          (JULY_4, JULY_4, 1, 0, 0),
          [day_record(1948, 7, 4, {5: 12, 6: 3, 7: 7})],
          line_end="\r\n")

# Hour 24 filled delivers 4 July at once; 5 July is delivered at the end.
converted("t1_across_midnight",
          [header(48, 7, 4, 23, 4, 4), "1", "2", "3", "4"],
          progress(JULY_4) + progress(JULY_5),
          (JULY_4, JULY_5, 2, 0, 0),
          [day_record(1948, 7, 4, {23: 1, 24: 2}), day_record(1948, 7, 5, {1: 3, 2: 4})])

# The series ends with hour 24: the next day, all dry, is delivered at the end.
converted("t1_ends_on_hour_24",
          [header(48, 7, 4, 20, 5, 5), "1", "2", "3", "4", "5"],
          progress(JULY_4),
          (JULY_4, JULY_5, 1, 1, 0),
          [day_record(1948, 7, 4, {20: 1, 21: 2, 22: 3, 23: 4, 24: 5})])

# Values count 0, duration 24: a whole dry day and no value record read; the
# very next line is the next storm's header.
converted("t1_dry_storm_reads_no_values",
          [header(48, 7, 4, 1, 0, 24), header(48, 7, 5, 1, 2, 2), "9", "8"],
          progress(JULY_5),
          (JULY_4, JULY_5, 1, 1, 0),
          [day_record(1948, 7, 5, {1: 9, 2: 8})])

# Values count 3, duration 2: the third value record "7" is read as a header
# (year 7, the rest 0). The trace shows it; being dated 0 with year 7 it warns,
# date_text repeating the date it gave last. The real header after it goes on
# at hour 3.
converted("t1_values_count_above_duration",
          [header(48, 7, 4, 1, 3, 2), "5", "6", "7", header(48, 7, 4, 3, 1, 1), "9"],
          line(ints(48, 7, 4, 1, 3, 2)) + line(ints(17718) + JULY_4) +
          line(ints(7, 0, 0, 0, 0, 0)) + line(ints(0) + JULY_4) +
          line("dates out of sync:") + line(JULY_4 + ints(0)) + line(JULY_4 + ints(2)) +
          line(ints(48, 7, 4, 3, 1, 1)) + line(ints(17718) + JULY_4) +
          progress(JULY_4),
          (JULY_4, JULY_4, 1, 0, 0),
          [day_record(1948, 7, 4, {1: 5, 2: 6, 3: 9})],
          answers_text=ONE_PASS_TRACED)

# The longest storm: 5000 hours from 4 July 1948 hour 1 fill 208 days and 8
# hours of 28 January 1949.
converted("t1_duration_5000",
          [header(48, 7, 4, 1, 1, 5000), "7"],
          progress(JULY_4),
          (JULY_4, "19490128", 1, 208, 0),
          [day_record(1948, 7, 4, {1: 7})])

# One hour more is refused: the stop, the day delivered before kept, the day in
# progress (5 July) not delivered.
stopped("t1_duration_5001",
        [header(48, 7, 4, 20, 1, 5), "6", header(48, 7, 5, 1, 0, 5001)],
        progress(JULY_4) + line("Storm Duration too Long: " + ints(5001)),
        [day_record(1948, 7, 4, {20: 6})])

# After hour 9 of 4 July: 5 July hour 3 warns; 5 July hour 10 (the hour count
# then), 4 July hour 3, and a year field 00 do not. Every storm goes on at the
# running position.
converted("t1_dates_out_of_sync",
          [header(48, 7, 4, 5, 3, 5), "12", "3", "7",
           header(48, 7, 5, 3, 1, 1), "1",
           header(48, 7, 5, 10, 1, 1), "2",
           header(48, 7, 4, 3, 1, 1), "3",
           "00 7 5 3   1   1", "4"],
          line("dates out of sync:") + line(JULY_5 + ints(3)) + line(JULY_4 + ints(9)) +
          progress(JULY_4),
          (JULY_4, JULY_4, 1, 0, 0),
          [day_record(1948, 7, 4, {5: 12, 6: 3, 7: 7, 10: 1, 11: 2, 12: 3, 13: 4})])

# Before the series is placed, a blank line and an undated (month 13) header
# without hours are traced and passed over; date_text of day 0 shows 19000000
# before any date was produced.
converted("t1_trace_passes_over_undated_headers",
          ["", header(48, 13, 4, 5, 0, 0), header(48, 7, 4, 5, 3, 5), "12", "3", "7"],
          line(ints(0, 0, 0, 0, 0, 0)) + line(ints(0) + "19000000") +
          line(ints(48, 13, 4, 5, 0, 0)) + line(ints(0) + "19000000") +
          line(ints(48, 7, 4, 5, 3, 5)) + line(ints(17718) + JULY_4) +
          progress(JULY_4),
          (JULY_4, JULY_4, 1, 0, 0),
          [day_record(1948, 7, 4, {5: 12, 6: 3, 7: 7})],
          answers_text=ONE_PASS_TRACED)

# The header that places the series must have an hour from 1 to 24 and a date;
# the check follows the trace lines and comes before the duration test.
stopped("t1_placing_hour_0",
        [header(48, 7, 4, 0, 1, 1), "5"],
        line(ints(48, 7, 4, 0, 1, 1)) + line(ints(17718) + JULY_4) + conversion_error(1),
        [],
        answers_text=ONE_PASS_TRACED)

stopped("t1_placing_hour_25",
        [header(48, 7, 4, 25, 0, 5001)],
        conversion_error(1),
        [])

stopped("t1_placing_undated_storm",
        [header(48, 13, 4, 5, 1, 1), "5"],
        conversion_error(1),
        [])

# Once placed, later headers' dates and hours only feed the warning: month 13
# hour 0 warns (date_text of day 0 repeats 19000000, nothing dated yet) and hour
# 25 on the running day does not; both storms go on at the running position.
converted("t1_later_headers_not_checked",
          [header(48, 7, 4, 1, 1, 1), "1", header(48, 13, 4, 0, 1, 1), "2",
           header(48, 7, 4, 25, 1, 1), "3"],
          line("dates out of sync:") + line("19000000" + ints(0)) + line(JULY_4 + ints(1)) +
          progress(JULY_4),
          (JULY_4, JULY_4, 1, 0, 0),
          [day_record(1948, 7, 4, {1: 1, 2: 2, 3: 3})])

# A header with letters: code 1 and the stop; 4 July stays in the output file,
# 5 July (in progress) is not delivered.
stopped("t1_bad_header",
        [header(48, 7, 4, 23, 3, 3), "4", "5", "6", "48 7 5 a   1   1", "1"],
        progress(JULY_4) + conversion_error(1),
        [day_record(1948, 7, 4, {23: 4, 24: 5})])

# A value record with letters breaks its storm: code 2 and the stop. The storm
# would have filled 5 July, but contributes nothing.
stopped("t1_bad_value",
        [header(48, 7, 4, 23, 3, 3), "4", "5", "6", header(48, 7, 5, 2, 2, 30), "7", "x1"],
        progress(JULY_4) + conversion_error(2),
        [day_record(1948, 7, 4, {23: 4, 24: 5})])

# The file ends before the storm's third value (its last line without a line
# end): code 2 and the stop.
stopped("t1_end_of_file_inside_storm",
        [header(48, 7, 4, 23, 3, 3), "4", "5", "6", header(48, 7, 5, 2, 3, 3), "7", "8"],
        progress(JULY_4) + conversion_error(2),
        [day_record(1948, 7, 4, {23: 4, 24: 5})],
        final_line_end=False)

# A value record without a value (a lone comma, a slash) gives a dry hour, never
# the amount an earlier storm or an earlier conversion left.
write_case("t1_null_value_is_dry",
           answers(("a.txt", 1, "a_out.txt", "First"), ("b.txt", 1, "b_out.txt", "Second")),
           FIRST_PASS + progress(JULY_4) + summary(JULY_4, JULY_4, 1, 0, 0) +
           NEXT_PASS + summary("19480801", "19480801", 0, 1, 0) + STOP_AT_BLANK_NAME,
           files={"a.txt": text_file([TITLE, header(48, 7, 4, 1, 2, 2), "55", "66",
                                      header(48, 7, 4, 3, 1, 1), ","]),
                  "b.txt": text_file([TITLE, header(48, 8, 1, 1, 2, 2), "/", ","])},
           expected={"a_out.txt": description("First") + day_record(1948, 7, 4, {1: 55, 2: 66}),
                     "b_out.txt": description("Second")})

# Only the title: the one delivery is day 0, which the writer does not count.
converted("t1_title_only",
          [],
          "",
          NO_DAYS,
          [])

# No title line: the run-time error, exit status 1; the console line left open
# by the dialogue gets its line end at program end.
write_case("t1_empty_input",
           answers(("in.txt", 1, "out.txt", DESCRIPTION), stop=False),
           FIRST_PASS + CRLF,
           files={"in.txt": ""},
           expected={"out.txt": description(DESCRIPTION)},
           stderr=runtime_error("in.txt", 6501, "end of file encountered"),
           status=1)
