"""Opens the sample station files with xarray: the dates it shows are the
daily file's labels (datetime64 inside 1901 to 2099, cftime Julian dates for a
record holding 29 February 1900), and the amounts, fill values and flags
decode as written.

Usage: check_with_xarray.py WRITE_SAMPLES DIR  (exit status 77: skipped)
"""
import os
import subprocess
import sys

try:
    import numpy as np
    import xarray as xr
except ImportError as error:
    print(f"skipped: xarray is missing ({error}); install python3-xarray and python3-netcdf4")
    sys.exit(77)

# The sample record (tests/netcdf_output/sample_record.h): (day, hour) -> hundredths.
WET_HOURS = {(0, 3): 5, (0, 4): 12, (2, 24): 7, (5, 1): 1, (5, 2): 29}
MISSING = {3, 4}
LABELS = ["{}-02-27", "{}-02-28", "{}-02-29", "{}-03-01", "{}-03-02", "{}-03-03"]


def expected_hourly(to_unit):
    values = np.zeros((6, 24))
    for (day, hour), hundredths in WET_HOURS.items():
        values[day, hour - 1] = to_unit(hundredths)
    values[sorted(MISSING), :] = np.nan
    return values


def check(path, year, hour_in_unit, to_unit, units):
    """hour_in_unit: an hour as xarray decodes it (hundredths times the
    scale factor); to_unit: a daily amount as written (correctly rounded)."""
    with xr.open_dataset(path) as ds:
        labels = [label.format(year) for label in LABELS]
        time = ds["time"]
        if year == 2000:
            assert np.issubdtype(time.dtype, np.datetime64), time.dtype
            shown = [str(np.datetime_as_string(t, unit="D")) for t in time.values]
        else:
            assert time.dtype == object, time.dtype
            assert time.values[0].calendar == "julian", time.values[0].calendar
            shown = [t.strftime("%Y-%m-%d") for t in time.values]
        assert shown == labels, shown

        np.testing.assert_array_equal(ds["precipitation"].values, expected_hourly(hour_in_unit))
        daily = [to_unit(17), 0.0, to_unit(7), np.nan, np.nan, to_unit(30)]
        np.testing.assert_array_equal(ds["daily_precipitation"].values, daily)
        stated = ds["stated_daily_precipitation"].values
        assert stated[2] == to_unit(9) and np.isnan(np.delete(stated, 2)).all(), stated
        assert ds["precipitation"].attrs["units"] == units
        assert list(ds["hour"].values) == list(range(1, 25))

        status = ds["day_status"]
        assert status.attrs["flag_meanings"] == "wet dry missing"
        assert list(status.attrs["flag_values"]) == [0, 1, 2]
        assert list(status.values) == [0, 1, 0, 2, 2, 0], status.values
        assert str(ds["station_id"].values) == "st042"
        assert ds.attrs["featureType"] == "timeSeries"
        assert ds.attrs["description"] == "Sample station, February"
        assert ds.attrs["input_format"] == "earthinfo"
        # pandas takes the standard record as it is.
        if year == 2000:
            frame = ds["daily_precipitation"].to_dataframe()
            assert str(frame.index[2].date()) == "2000-02-29"


def main():
    writer, folder = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    subprocess.run([writer, folder], check=True)
    check(os.path.join(folder, "standard.nc"), 2000, float, float, "0.01 in")
    check(os.path.join(folder, "julian.nc"), 1900, lambda h: h * 0.254, lambda h: h * 254 / 1000, "mm")
    print("xarray shows both calendars' labels and values as written")


if __name__ == "__main__":
    main()
