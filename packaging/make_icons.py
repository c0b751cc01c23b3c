#!/usr/bin/env python3
"""Makes the desktop icons in packaging/icons/ from the 32 x 32 program icon.

The PNGs are the pixel art scaled up by nearest neighbour, so every source
pixel stays a crisp square (at 48 px, a 1.5x scale, they alternate between
two and one pixels wide). The SVG draws the same pixels as rectangles.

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
PNG_SIZES = (48, 64, 128)

TRANSPARENT = None  # a pixel with no colour


def read_xpm(path):
    """The picture as rows of colours: "#RRGGBB" strings or TRANSPARENT."""
    with open(path, encoding="ascii") as f:
        strings = [line.split('"')[1] for line in f if line.count('"') >= 2]
    width, height, colours, chars = (int(v) for v in strings[0].split()[:4])
    palette = {}
    for entry in strings[1:1 + colours]:
        _, value = entry[chars:].split()[:2]  # "c" and the colour
        palette[entry[:chars]] = TRANSPARENT if value.lower() == "none" else value.upper()
    rows = strings[1 + colours:1 + colours + height]
    return [[palette[row[x * chars:(x + 1) * chars]] for x in range(width)] for row in rows]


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
    grid = read_xpm(SOURCE)
    files = [("%s-%d.png" % (APP_ID, size), png_bytes(scaled(grid, size))) for size in PNG_SIZES]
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
