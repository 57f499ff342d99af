"""Checks the marks of a rendered station picture by its pixels.

usage: check_picture.py SVG PNG EXPECTATION...

Each expectation is one of:
  cell:DATE:CLASS  the cell of DATE (YYYYMMDD) has class CLASS (wet for any wet
                   class, dry or missing) and, at its centre, the colour of its
                   class's swatch in the legend (the grey of the hatch when
                   missing)
  no-missing       no cell is missing
  bar:ROW:KIND     the bar of row ROW (its data-row: 1994, 1990s, 1994-06) is
                   full (the colour of the legend's full bar at its centre),
                   partial (striped: the bar's grey and white along its middle)
                   or none (the ground is white where it would begin)
  no-gap:YEAR      the row of YEAR shows no white from 28 February to 1 March
The PNG is decoded here with zlib, so the check needs nothing beyond python3.
"""
import struct
import sys
import xml.etree.ElementTree as ElementTree
import zlib

SVG = "{http://www.w3.org/2000/svg}"
WET_CLASSES = {"wet1", "wet2", "wet3", "wet4", "wet5", "wet6"}
WHITE = (255, 255, 255)


def read_png(path):
    """Returns the rows of RGB tuples of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as file:
        data = file.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path} is not a PNG file")
    position, compressed = 8, b""
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
        position += 12 + length
    if depth != 8 or colour_type not in (2, 6) or interlace != 0:
        sys.exit(f"{path}: only 8-bit RGB or RGBA PNG files without interlace are read here")
    channels = 4 if colour_type == 6 else 3
    raw = zlib.decompress(compressed)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            up_left = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                estimate = left + up - up_left
                distances = (abs(estimate - left), abs(estimate - up), abs(estimate - up_left))
                nearest = (left, up, up_left)[distances.index(min(distances))]
                line[i] = (line[i] + nearest) & 0xFF
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return rows


def centre(rect):
    return (int(float(rect.get("x")) + float(rect.get("width")) / 2),
            int(float(rect.get("y")) + float(rect.get("height")) / 2))


def hex_of(pixel):
    return "#" + bytes(pixel).hex()


def close(a, b, tolerance=2):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def is_hatch_grey(pixel):
    return max(pixel) - min(pixel) <= 3 and 0x70 <= pixel[0] <= 0xE0


class Picture:
    def __init__(self, svg_path, png_path):
        root = ElementTree.parse(svg_path).getroot()
        self.cells, self.swatches, self.rows = {}, {}, {}
        for rect in root.iter(SVG + "rect"):
            if rect.get("data-date"):
                self.cells[rect.get("data-date")] = rect
            elif rect.get("class", "").startswith("legend-"):
                self.swatches[rect.get("class")[len("legend-"):]] = rect
            elif rect.get("class") == "axis":
                self.bar_left = int(rect.get("x"))
        for group in root.iter(SVG + "g"):
            if group.get("data-row"):
                self.rows[group.get("data-row")] = group
        self.pixels = read_png(png_path)

    def pixel(self, x, y):
        return self.pixels[y][x]

    def swatch_pixel(self, name):
        swatch = self.swatches.get(name)
        return None if swatch is None else self.pixel(*centre(swatch))

    def check_cell(self, date, wanted):
        cell = self.cells.get(date)
        if cell is None:
            return f"{date}: no cell"
        cell_class = cell.get("class")
        if (wanted == "wet" and cell_class not in WET_CLASSES) or (wanted != "wet" and cell_class != wanted):
            return f"{date}: class {cell_class}, expected {wanted}"
        x, y = centre(cell)
        pixel = self.pixel(x, y)
        if cell_class == "missing":
            return None if is_hatch_grey(pixel) else f"{date}: {hex_of(pixel)} at {x},{y} is not the hatch's grey"
        swatch = self.swatch_pixel(cell_class)
        if swatch is None:
            return f"{date}: the legend has no swatch of class {cell_class}"
        if not close(pixel, swatch):
            return f"{date}: {hex_of(pixel)} at {x},{y}, its legend swatch {hex_of(swatch)}"
        return None

    def check_no_missing(self):
        missing = sorted(date for date, cell in self.cells.items() if cell.get("class") == "missing")
        return f"no cell should be missing, but these are: {' '.join(missing)}" if missing else None

    def check_bar(self, row, kind):
        group = self.rows.get(row)
        if group is None:
            return f"row {row}: no group"
        bars = [rect for rect in group.iter(SVG + "rect") if rect.get("class", "").startswith("bar-")]
        if kind == "none":
            if bars:
                return f"row {row}: a bar of class {bars[0].get('class')}, expected none"
            numbers = list(group.iter(SVG + "text"))
            if not numbers:
                return f"row {row}: no number beside the bar's place to find the row by"
            x, y = self.bar_left + 3, int(numbers[0].get("y")) - 4
            pixel = self.pixel(x, y)
            return None if pixel == WHITE else f"row {row}: {hex_of(pixel)} at {x},{y} where no bar should be"
        if len(bars) != 1 or bars[0].get("class") != "bar-" + kind:
            return f"row {row}: bars {[bar.get('class') for bar in bars]}, expected one bar-{kind}"
        bar = bars[0]
        x, y = centre(bar)
        full = self.swatch_pixel("bar-full")
        if kind == "full":
            pixel = self.pixel(x, y)
            return None if close(pixel, full) else f"row {row}: {hex_of(pixel)} at {x},{y}, a full bar {hex_of(full)}"
        left = int(float(bar.get("x")))
        line = [self.pixel(i, y) for i in range(left, left + int(float(bar.get("width"))))]
        if not any(close(pixel, full, 8) for pixel in line) or WHITE not in line:
            return f"row {row}: the partial bar is not striped grey and white along y={y}"
        return None

    def check_no_gap(self, year):
        february_28, march_1 = self.cells.get(year + "0228"), self.cells.get(year + "0301")
        if february_28 is None or march_1 is None:
            return f"{year}: no cell of 28 February or 1 March"
        _, y = centre(february_28)
        start = int(float(february_28.get("x")))
        end = int(float(march_1.get("x")) + float(march_1.get("width")))
        white = [x for x in range(start, end) if self.pixel(x, y) == WHITE]
        return f"{year}: white at x={white} between 28 February and 1 March" if white else None


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    picture = Picture(sys.argv[1], sys.argv[2])
    failures = []
    for expectation in sys.argv[3:]:
        kind, *values = expectation.split(":")
        if kind == "cell" and len(values) == 2:
            failure = picture.check_cell(*values)
        elif kind == "no-missing" and not values:
            failure = picture.check_no_missing()
        elif kind == "bar" and len(values) == 2 and values[1] in ("full", "partial", "none"):
            failure = picture.check_bar(*values)
        elif kind == "no-gap" and len(values) == 1:
            failure = picture.check_no_gap(values[0])
        else:
            sys.exit(f"not an expectation: {expectation}")
        if failure:
            failures.append(failure)
    for failure in failures:
        print(failure)
    sys.exit(1 if failures else 0)


main()
