#!/usr/bin/env python3
"""Makes the desktop icons in packaging/icons/: the window's icon and the
launcher's, at every size a desktop asks for.

At 32 px and above they are the 32 x 32 program icon: as it is at 32, scaled
up by nearest neighbour at 48, 64 and 128, so every source pixel stays a
crisp square (at 48 px, a 1.5x scale, they alternate between two and one
pixels wide). The SVG draws the same pixels as rectangles. Below 32 px the
program icon's little bits and 5 px squares would shrink to specks, so each
small size is drawn for itself: the falling piece and a few blocks of the
heap, fewer and larger, on whole pixels.

    python3 packaging/make_icons.py           write the icons
    python3 packaging/make_icons.py --check   exit 1 if a written icon is stale
"""

import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, "..", "resources", "pictures", "icon.xpm")
OUT = os.path.join(HERE, "icons")
APP_ID = "io.github.stakari.Stakari"
SOURCE_SIZE = 32
SCALED_SIZES = (48, 64, 128)

# The small icons, each drawn for its size: the block's side in pixels (its
# lower-right edge shaded, as on the program icon), the distance from one
# block to the next across and down, where the first block's corner lies, and
# the blocks as (column, row, colour) with row 0 at the top. The falling piece
# (red, yellow, green) comes down the second column towards the heap.
SMALL_ICONS = {
    16: (4, (5, 4), (1, 0), [(1, 0, "r"), (1, 1, "y"), (1, 2, "g"),
                              (0, 3, "b"), (2, 2, "m"), (2, 3, "c")]),
    22: (5, (5, 5), (1, 1), [(1, 0, "r"), (1, 1, "y"), (1, 2, "g"), (0, 2, "m"),
                              (0, 3, "b"), (2, 3, "c"), (3, 2, "r"), (3, 3, "y")]),
    24: (5, (6, 6), (0, 0), [(1, 0, "r"), (1, 1, "y"), (1, 2, "g"), (0, 2, "m"),
                              (0, 3, "b"), (2, 3, "c"), (3, 2, "r"), (3, 3, "y")]),
}

TRANSPARENT = None  # a pixel with no colour


def read_xpm(path):
    """The picture as rows of colours ("#RRGGBB" strings or TRANSPARENT), and
    its palette: each of its letters with its colour."""
    with open(path, encoding="ascii") as f:
        strings = [line.split('"')[1] for line in f if line.count('"') >= 2]
    width, height, colours, chars = (int(v) for v in strings[0].split()[:4])
    palette = {}
    for entry in strings[1:1 + colours]:
        _, value = entry[chars:].split()[:2]  # "c" and the colour
        palette[entry[:chars]] = TRANSPARENT if value.lower() == "none" else value.upper()
    rows = strings[1 + colours:1 + colours + height]
    return [[palette[row[x * chars:(x + 1) * chars]] for x in range(width)] for row in rows], palette


def small_icon(size, colours):
    """A small icon's grid; colours maps the program icon's letters (b, g, c,
    r, m, y, w) and their capitals, the shades, to "#RRGGBB"."""
    side, (across, down), (left, top), blocks = SMALL_ICONS[size]
    grid = [[TRANSPARENT] * size for _ in range(size)]
    for col, row, colour in blocks:
        x0, y0 = left + col * across, top + row * down
        for y in range(y0, y0 + side):
            for x in range(x0, x0 + side):
                edge = x == x0 + side - 1 or y == y0 + side - 1
                grid[y][x] = colours[colour.upper() if edge else colour]
    return grid


def scaled(grid, size):
    """Nearest neighbour: each target pixel takes the source pixel its centre falls in."""
    n = len(grid)
    return [[grid[(y * n) // size][(x * n) // size] for x in range(size)] for y in range(size)]


def rgba(colour):
    if colour is TRANSPARENT:
        return b"\0\0\0\0"
    return bytes.fromhex(colour[1:]) + b"\xff"


def png_bytes(grid):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    height, width = len(grid), len(grid[0])
    raw = b"".join(b"\0" + b"".join(rgba(c) for c in row) for row in grid)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def rectangles(grid):
    """Same-coloured pixels as (x, y, w, h, colour): runs along a row, and a run
    stacked on an identical run of the row above grows that rectangle."""
    done, open_runs = [], {}
    for y, row in enumerate(grid):
        runs, x = {}, 0
        while x < len(row):
            end = x
            while end < len(row) and row[end] == row[x]:
                end += 1
            if row[x] is not TRANSPARENT:
                key = (x, end - x, row[x])
                top, height = open_runs.get(key, (y, 0))
                runs[key] = (top, height + 1)
            x = end
        done += [(k, v) for k, v in open_runs.items() if k not in runs]
        open_runs = runs
    done += open_runs.items()
    return sorted((x, top, w, h, c) for (x, w, c), (top, h) in done)


def svg_bytes(grid):
    n = len(grid)
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
             'viewBox="0 0 %d %d" shape-rendering="crispEdges">' % (n, n, n, n)]
    for x, y, w, h, colour in sorted(rectangles(grid), key=lambda r: (r[1], r[0])):
        lines.append('  <rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>'
                     % (x, y, w, h, colour))
    lines.append("</svg>")
    return ("\n".join(lines) + "\n").encode("ascii")


def icons():
    """Every icon file as (name, contents)."""
    grid, colours = read_xpm(SOURCE)
    assert len(grid) == SOURCE_SIZE
    grids = {size: small_icon(size, colours) for size in SMALL_ICONS}
    grids[SOURCE_SIZE] = grid
    grids.update((size, scaled(grid, size)) for size in SCALED_SIZES)
    files = [("%s-%d.png" % (APP_ID, size), png_bytes(g)) for size, g in sorted(grids.items())]
    files.append((APP_ID + ".svg", svg_bytes(grid)))
    return files


def main(argv):
    check = argv[1:] == ["--check"]
    stale = []
    for name, contents in icons():
        path = os.path.join(OUT, name)
        if check:
            try:
                with open(path, "rb") as f:
                    current = f.read()
            except FileNotFoundError:
                current = None
            if current != contents:
                stale.append(name)
        else:
            os.makedirs(OUT, exist_ok=True)
            with open(path, "wb") as f:
                f.write(contents)
    if stale:
        print("stale icons (run python3 packaging/make_icons.py): " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
