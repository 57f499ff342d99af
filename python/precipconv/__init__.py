"""Hourly precipitation files (storm files, Earth Info, NOAA Release B) as
daily data: pandas data frames of every day of a record, and conversions to
the daily text file or CSV.

Every year divisible by 4 is a leap year in these files' calendar, as in the
daily file: a record that lies within 1 March 1900 to 28 February 2100 gets a
DatetimeIndex; one holding a day outside it (29 February 1900 or 2100, say)
gets an index of the dates' ISO texts ("1900-02-29"), which are its labels.
"""

import warnings as _warnings

import numpy as _np

from . import _precipconv

__all__ = ["read", "convert", "detect", "ConversionError", "ConversionWarning"]

# Day numbers count from 1 January 1900 = 1.
_STANDARD_EPOCH = _np.datetime64("1899-12-31", "D")  # day 0 from 1 March 1900 on

# Hundredths of an inch as a fraction of each unit, so that an amount is one
# correctly rounded division of integers (1.9 in, not 190 * 0.01).
_UNIT_FRACTIONS = {"hundredths": None, "in": (1, 100), "mm": (254, 1000)}
_STATUSES = _np.array(["wet", "dry", "missing"], dtype=object)


class ConversionError(ValueError):
    """Bad input data: `file`, `line`, `code` and `reason` tell where and why;
    `record` is the text of that line and `column` where in it the fault is
    (from 1; 0 when the reader does not say)."""

    def __init__(self, file, line, code, reason, record="", column=0):
        super().__init__(f"{file}: line {line}: conversion error {code}: {reason}")
        self.file = file
        self.line = line
        self.code = code
        self.reason = reason
        self.record = record
        self.column = column


class ConversionWarning(UserWarning):
    """A reader's warning that lets the conversion go on: `kind`
    ("incorrect_total" or "dates_out_of_sync"), the input `file`, its `line`
    and the `text` with the warning's numbers."""

    def __init__(self, file, kind, line, text):
        super().__init__(f"{file}: line {line}: {text}")
        self.file = file
        self.kind = kind
        self.line = line
        self.text = text


def detect(path):
    """The format type (1, 2 or 3) told from the file's first lines, or None."""
    return _precipconv.detect(str(path))


def _raise_for(summary):
    if summary["outcome"] == "converted":
        return
    if summary["outcome"] == "conversion error":
        raise ConversionError(summary["input"], summary["line"], summary["error_code"], summary["reason"],
                              summary["record"], summary["column"])
    raise OSError(summary["reason"])


def _with_dates(summary):
    """The first and last day as the JSON summary gives them (YYYYMMDD)."""
    for key in ("first", "last"):
        day = summary.pop(f"{key}_day")
        summary[f"{key}_date"] = _yyyymmdd(day) if day > 0 else None
    return summary


def _yyyymmdd(day):
    year = 1900 + 4 * ((day - 1) // 1461)
    rest = (day - 1) % 1461
    for length in (366, 365, 365, 365):
        if rest < length:
            break
        rest -= length
        year += 1
    months = [31, 29 if year % 4 == 0 else 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]
    month = 0
    while rest >= months[month]:
        rest -= months[month]
        month += 1
    return f"{year:04d}{month + 1:02d}{rest + 1:02d}"


def _warn(summary):
    for kind, line, _day, text in summary.pop("heard_warnings"):
        _warnings.warn(ConversionWarning(summary["input"], kind, line, text), stacklevel=3)


def _date_labels(columns):
    """The dates of the day numbers: datetime64 values where the calendars agree, else ISO texts."""
    if columns["iso_dates"] is not None:
        return _np.array(columns["iso_dates"], dtype=object)
    # From 1 March 1900 on, day n is n - 1 days after 31 December 1899, less
    # the 29 February 1900 that the standard calendar lacks.
    return _STANDARD_EPOCH + (columns["days"].astype("int64") - 1)


def read(path, type="auto", units="hundredths"):
    """Every day of the record from its first to its last day as a pandas
    DataFrame: the date as index, columns h01 .. h24 and total in `units`
    ("hundredths" of an inch, "in" or "mm"), status ("wet", "dry" or
    "missing"; a missing day has no values), and for Earth Info input
    stated_total where a day's stated total differs from its hours."""
    import pandas as pd

    if units not in _UNIT_FRACTIONS:
        raise ValueError(f"units must be 'hundredths', 'in' or 'mm', not {units!r}")
    columns = _precipconv.read_columns(str(path), str(type))
    _warn(columns)
    _raise_for(columns)
    missing = columns["statuses"] == 2
    fraction = _UNIT_FRACTIONS[units]

    def amounts(values, absent):
        # Hundredths as nullable integers; inches and millimetres as floats
        # with NaN where a value is absent.
        if fraction is None:
            return pd.arrays.IntegerArray(values, absent)
        numerator, denominator = fraction
        result = (values.astype("int64") * numerator) / denominator
        result[absent] = _np.nan
        return result

    data = {f"h{hour + 1:02d}": amounts(columns["hours"][hour], missing) for hour in range(24)}
    data["total"] = amounts(columns["totals"], missing)
    data["status"] = _STATUSES[columns["statuses"]]
    if columns["type"] == 2:
        data["stated_total"] = amounts(columns["stated_totals"], columns["stated_differs"] == 0)
    index = pd.Index(_date_labels(columns), name="date")
    return pd.DataFrame(data, index=index, copy=False)


def convert(input, output, type="auto", description=None, format="day", units="hundredths"):
    """Converts `input` into `output` (format "day", the daily text file,
    "csv" or "netcdf"); the output is replaced only by a complete one. Returns the
    summary as a dict; bad input raises ConversionError, a failed read or
    write OSError."""
    summary = _precipconv.convert_to_file(str(input), str(output), str(type), description, format, units)
    _warn(summary)
    _raise_for(summary)
    return _with_dates(summary)
