"""Checks the day cells of a rendered station picture.

usage: check_cells.py SVG PNG DATE_WET DATE_DRY DATE_MISSING

Each date's cell (the rect with its data-date) must have the expected colour
class, and the rendered pixel at its centre the colour of that class's swatch
in the legend (the rect of class legend-CLASS); the hatch of missing days is
checked to be grey. A missing date of "-"
means that no cell may be missing. The PNG is decoded here with zlib, so the
check needs nothing beyond python3.
"""
import struct
import sys
import xml.etree.ElementTree as ElementTree
import zlib

SVG_NAMESPACE = "{http://www.w3.org/2000/svg}"
WET_CLASSES = {"wet1", "wet2", "wet3", "wet4", "wet5", "wet6"}


def read_png(path):
    """Returns (width, height, rows of RGB tuples) of an 8-bit RGB or RGBA PNG."""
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
    return width, height, rows


def centre(rect):
    return (int(float(rect.get("x")) + float(rect.get("width")) / 2),
            int(float(rect.get("y")) + float(rect.get("height")) / 2))


def is_hatch_grey(pixel):
    return max(pixel) - min(pixel) <= 3 and 0x70 <= pixel[0] <= 0xE0


def main():
    svg_path, png_path, wet, dry, missing = sys.argv[1:6]
    cells, swatches = {}, {}
    for rect in ElementTree.parse(svg_path).iter(SVG_NAMESPACE + "rect"):
        if rect.get("data-date"):
            cells[rect.get("data-date")] = rect
        elif rect.get("class", "").startswith("legend-"):
            swatches[rect.get("class")[len("legend-"):]] = rect
    _, _, pixels = read_png(png_path)
    failures = []
    expected = [(wet, WET_CLASSES, "a wet class"), (dry, {"dry"}, "dry")]
    if missing == "-":
        missing_cells = sorted(date for date, cell in cells.items() if cell.get("class") == "missing")
        if missing_cells:
            failures.append(f"no cell should be missing, but these are: {' '.join(missing_cells)}")
    else:
        expected.append((missing, {"missing"}, "missing"))
    for date, classes, wanted in expected:
        cell = cells.get(date)
        if cell is None:
            failures.append(f"{date}: no cell")
            continue
        if cell.get("class") not in classes:
            failures.append(f"{date}: class {cell.get('class')}, expected {wanted}")
            continue
        x, y = centre(cell)
        pixel = pixels[y][x]
        cell_class = cell.get("class")
        if cell_class == "missing":
            if not is_hatch_grey(pixel):
                failures.append(f"{date}: the pixel at {x},{y} is #{bytes(pixel).hex()}, not the grey of the hatch")
            continue
        swatch = swatches.get(cell_class)
        if swatch is None:
            failures.append(f"{date}: the legend has no swatch of class {cell_class}")
            continue
        swatch_x, swatch_y = centre(swatch)
        swatch_pixel = pixels[swatch_y][swatch_x]
        if any(abs(a - b) > 2 for a, b in zip(pixel, swatch_pixel)):
            failures.append(f"{date}: the pixel at {x},{y} is #{bytes(pixel).hex()}, its legend swatch "
                            f"#{bytes(swatch_pixel).hex()}")
    for failure in failures:
        print(failure)
    sys.exit(1 if failures else 0)


main()
