"""The Python module against the command line's CSV of the same inputs, and
its errors, warnings and calendar."""

import os
import subprocess
import threading
import warnings
from pathlib import Path

import pandas as pd
import pytest

import precipconv

EXAMPLES = Path(os.environ["PRECIPCONV_EXAMPLES"]).resolve()
PROGRAM = os.environ.get("PRECIPCONV_PROGRAM")
NAMES = ["storm_type1", "earthinfo_type2", "noaa_type3"]


@pytest.mark.parametrize("name", NAMES)
@pytest.mark.parametrize("units", ["hundredths", "in", "mm"])
def test_read_gives_the_csv_of_the_same_input(tmp_path, name, units):
    if PROGRAM is None:
        pytest.skip("PRECIPCONV_PROGRAM is not set")
    source = EXAMPLES / f"{name}.txt"
    csv = tmp_path / "out.csv"
    subprocess.run([PROGRAM, "-q", "--format", "csv", "--units", units, "-o", str(csv), str(source)], check=True)
    expected = pd.read_csv(csv, index_col="date", parse_dates=["date"])
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", precipconv.ConversionWarning)
        frame = precipconv.read(source, units=units)
    assert list(frame.columns) == list(expected.columns)
    assert (frame.index == expected.index).all()
    assert (frame["status"] == expected["status"]).all()
    numbers = [c for c in frame.columns if c != "status"]
    # The CSV's decimals, read as floats, are the nearest ones to the amounts:
    # the frame's must be the very same floats.
    pd.testing.assert_frame_equal(frame[numbers].astype("float64"), expected[numbers].astype("float64"),
                                  check_names=False, check_exact=True)


def earthinfo_line(date, hours, stated=None):
    """An Earth Info line of the date (MM/DD/YYYY) with the hours {hour: hundredths}."""
    values = [hours.get(h, 0) for h in range(1, 25)]
    total = sum(values) if stated is None else stated
    return "A|B|C|D|" + date + "|" + "".join(f"{v / 100:.2f}||" for v in values + [total]) + "\n"


def test_a_missing_day_has_no_values(tmp_path):
    source = tmp_path / "gap.txt"
    source.write_text(earthinfo_line("07/01/1948", {5: 3}) + earthinfo_line("07/03/1948", {6: 2}))
    frame = precipconv.read(source)
    assert list(frame["status"]) == ["wet", "missing", "wet"]
    assert frame.loc["1948-07-02"].drop("status").isna().all()
    assert frame.loc["1948-07-03", "h06"] == 2


def test_a_day_the_standard_calendar_lacks_keeps_its_label(tmp_path):
    source = tmp_path / "leap.txt"
    source.write_text(earthinfo_line("02/29/1900", {1: 4}) + earthinfo_line("03/01/1900", {2: 5}))
    frame = precipconv.read(source)
    assert list(frame.index) == ["1900-02-29", "1900-03-01"]
    assert list(frame["total"]) == [4, 5]


def test_bad_input_raises_the_conversion_error_with_its_place(tmp_path):
    source = tmp_path / "bad.txt"
    source.write_text("4 1948 7 1948 7\nx\n")
    with pytest.raises(precipconv.ConversionError) as raised:
        precipconv.read(source, type=3)
    error = raised.value
    assert (error.file, error.line, error.code) == (str(source), 2, 1)
    assert error.reason


def test_io_failures_raise_os_errors(tmp_path):
    with pytest.raises(FileNotFoundError):
        precipconv.read(tmp_path / "none.txt")
    with pytest.raises(IsADirectoryError):
        precipconv.read(tmp_path, type=2)
    with pytest.raises(OSError):
        precipconv.convert(EXAMPLES / "noaa_type3.txt", tmp_path / "no" / "folder" / "x.day")


def test_warnings_carry_their_line(tmp_path):
    source = tmp_path / "total.txt"
    source.write_text(earthinfo_line("07/04/1948", {h: 1 for h in range(1, 25)}, stated=99))
    with pytest.warns(precipconv.ConversionWarning, match="line 1: incorrect total") as heard:
        frame = precipconv.read(source, type="earthinfo")
    assert frame["stated_total"].iloc[0] == 99
    warning = heard[0].message
    assert (warning.kind, warning.line) == ("incorrect_total", 1)
    assert "24" in warning.text and "99" in warning.text
    with pytest.warns(precipconv.ConversionWarning):
        summary = precipconv.convert(source, tmp_path / "total.day", type=2)
    assert summary["warnings"] == {"dates_out_of_sync": 0, "incorrect_total": 1}


def test_convert_writes_the_daily_file_and_returns_the_summary(tmp_path):
    output = tmp_path / "x.day"
    summary = precipconv.convert(EXAMPLES / "noaa_type3.txt", output, description="Station 7, September 1991")
    assert output.read_bytes() == (EXAMPLES / "noaa_type3.expected").read_bytes()
    assert summary["outcome"] == "converted"
    assert (summary["first_date"], summary["last_date"]) == ("19910901", "19910930")
    assert summary["days_with_precipitation"] == 6


@pytest.mark.parametrize("output_format", ["csv", "netcdf"])
def test_convert_writes_every_day_in_the_other_formats(tmp_path, output_format):
    output = tmp_path / f"x.{output_format}"
    try:
        precipconv.convert(EXAMPLES / "earthinfo_type2.txt", output, format=output_format, units="mm")
    except ValueError as refused:
        assert output_format == "netcdf" and "not in this build" in str(refused)
        pytest.skip("this build has no NetCDF output")
    if output_format == "csv":
        days = pd.read_csv(output)
    else:
        xarray = pytest.importorskip("xarray")
        days = xarray.open_dataset(output)["day_status"].to_series()
    assert len(days) == 21


def test_detect_tells_each_example_and_nothing_else(tmp_path):
    assert [precipconv.detect(EXAMPLES / f"{n}.txt") for n in NAMES] == [1, 2, 3]
    (tmp_path / "text.txt").write_text("hello\n")
    assert precipconv.detect(tmp_path / "text.txt") is None


def test_files_read_on_threads_give_the_frames_of_one_thread():
    sources = [EXAMPLES / f"{n}.txt" for n in NAMES] * 3
    alone = [precipconv.read(s) for s in sources]
    together = [None] * len(sources)

    def read(i):
        together[i] = precipconv.read(sources[i])

    threads = [threading.Thread(target=read, args=(i,)) for i in range(len(sources))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for a, b in zip(alone, together):
        pd.testing.assert_frame_equal(a, b)
