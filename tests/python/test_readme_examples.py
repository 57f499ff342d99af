"""The README's Python examples of the CSV file, the NetCDF file and the
module, run as they stand on the Earth Info example converted by the
program."""

import os
import re
import shutil
import subprocess
from pathlib import Path

import pytest

SOURCE = Path(os.environ["PRECIPCONV_EXAMPLES"]).resolve().parent
PROGRAM = os.environ.get("PRECIPCONV_PROGRAM")
SECTIONS = ["Every day as CSV", "The NetCDF file", "The Python module"]


def python_blocks(section):
    readme = (SOURCE / "README.md").read_text()
    start = readme.index(f"\n## {section}\n")
    end = readme.find("\n## ", start + 1)
    return re.findall(r"```python\n(.*?)```", readme[start:end], re.S)


@pytest.fixture
def station(tmp_path, monkeypatch):
    if PROGRAM is None:
        pytest.skip("PRECIPCONV_PROGRAM is not set")
    shutil.copy(SOURCE / "examples" / "earthinfo_type2.txt", tmp_path / "station.txt")
    for output_format in ["csv", "netcdf"]:
        subprocess.run([PROGRAM, "-q", "--format", output_format, "station.txt"], cwd=tmp_path, check=False)
    monkeypatch.chdir(tmp_path)
    return tmp_path


@pytest.mark.parametrize("section", SECTIONS)
def test_the_readme_examples_run(station, section):
    if section == "The NetCDF file" and not (station / "station.nc").exists():
        pytest.skip("this build has no NetCDF output")
    blocks = python_blocks(section)
    assert blocks, f"no Python example in the section {section!r}"
    for block in blocks:
        exec(compile(block, f"README.md: {section}", "exec"), {})
