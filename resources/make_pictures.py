#!/usr/bin/env python3
"""Writes the 32 x 32 block pictures as XPM files into pictures/.

The seven symbols are black checkerboard shapes on a transparent ground, so
that on a block they read as a darkened, dithered shape in the block's own
colour. Shapes are tested at pixel centres, in a frame where the picture
spans 0..32 on both axes.

    python3 resources/make_pictures.py           write them
    python3 resources/make_pictures.py --check   exit 1 if a written one is stale
"""

import math
import os
import sys

from generated import write_or_check

SIZE = 32
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pictures")


# --- shape tests: each takes a point (x, y) and says whether it is inside ---

def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def polygon(points):
    """Even-odd rule; fine for the convex and simple outlines used here."""
    def inside(x, y):
        hit = False
        n = len(points)
        for i in range(n):
            x1, y1 = points[i]
            x2, y2 = points[(i + 1) % n]
            if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                hit = not hit
        return hit
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(shape, hole):
    return lambda x, y: shape(x, y) and not hole(x, y)


def outer_tangent(px, py, cx, cy, r):
    """Where a line from (px, py) touches the circle on the side away from the middle."""
    dx, dy = cx - px, cy - py
    d = math.hypot(dx, dy)
    t = math.sqrt(d * d - r * r)
    points = [(px + t * math.cos(a), py + t * math.sin(a))
              for a in (math.atan2(dy, dx) + s * math.asin(r / d) for s in (-1, 1))]
    return max(points, key=lambda p: abs(p[0] - 16))


def flared_stem(top, bottom, top_half, bottom_half):
    """A stem whose sides curve outwards towards its foot."""
    def inside(x, y):
        if not top <= y <= bottom:
            return False
        t = (y - top) / (bottom - top)
        return abs(x - 16) <= top_half + (bottom_half - top_half) * t ** 2.2
    return inside


# --- the symbols ---

def romb():
    return lambda x, y: abs(x - 16) + abs(y - 16) <= 16


def heart():
    r, a, cy = 7.6, 7.4, 8.6
    left, right = (16 - a, cy), (16 + a, cy)
    tip = (16, 31.9)
    tl = outer_tangent(*tip, *left, r)
    tr = outer_tangent(*tip, *right, r)
    body = polygon([tl, left, right, tr, tip])
    return union(disc(*left, r), disc(*right, r), body)


def cross():
    r = 6.8
    lobes = union(disc(16, 7.0, r), disc(8.2, 17.2, r), disc(23.8, 17.2, r), disc(16, 14.5, 5))
    return union(lobes, flared_stem(16, 32, 1.6, 7.5))


def vini():
    r, a, cy = 7.6, 8.4, 17.0
    left, right = (16 - a, cy), (16 + a, cy)
    top = (16, 0.0)
    tl = outer_tangent(*top, *left, r)
    tr = outer_tangent(*top, *right, r)
    body = polygon([top, tr, right, left, tl])
    return union(disc(*left, r), disc(*right, r), body, flared_stem(18, 32, 1.6, 8.0))


def ball():
    return minus(disc(16, 16, 14), disc(10.6, 10.6, 3.0))


def zvezda():
    cx, cy, ry, rx = 16, 16, 14.6, 13.4
    up = polygon([(cx, cy - ry), (cx + rx, cy + ry / 2), (cx - rx, cy + ry / 2)])
    down = polygon([(cx, cy + ry), (cx - rx, cy - ry / 2), (cx + rx, cy - ry / 2)])
    return union(up, down)


def treug():
    return polygon([(15.5, 3.6), (29.2, 28.2), (1.8, 28.2)])


def checkered(shape):
    """Black on every other pixel of the shape, transparent elsewhere."""
    return [["#" if shape(x + 0.5, y + 0.5) and (x + y) % 2 == 0 else "." for x in range(SIZE)]
            for y in range(SIZE)]


# --- the program icon: a falling piece above a settled heap ---

BRIGHT = {
    "b": (0x00, 0x00, 0xFF), "g": (0x00, 0xFF, 0x00), "c": (0x00, 0xFF, 0xFF),
    "r": (0xFF, 0x00, 0x00), "m": (0xFF, 0x00, 0xFF), "y": (0xFF, 0xFF, 0x00),
    "w": (0xFF, 0xFF, 0xFF),
}

# (column, row, colour) on a 6-pixel grid; row 0 is the top.
ICON_BLOCKS = [
    (2, 0, "r"), (2, 1, "y"), (2, 2, "g"),          # the falling piece
    (0, 4, "b"), (1, 4, "m"), (3, 4, "c"), (4, 4, "y"),
    (0, 3, "c"), (4, 3, "r"), (3, 3, "w"),
]

# (left, top, colour): little 3 x 3 bits flying off, as from a cleared run
ICON_BITS = [(3, 4, "m"), (25, 3, "c"), (6, 11, "w"), (22, 11, "b"), (27, 9, "y")]


def icon():
    grid = [["." for _ in range(SIZE)] for _ in range(SIZE)]
    for col, row, colour in ICON_BLOCKS:
        left, top = 1 + col * 6, 1 + row * 6
        for y in range(top, top + 5):
            for x in range(left, left + 5):
                # a shaded lower-right edge gives each square some depth
                edge = x == left + 4 or y == top + 4
                grid[y][x] = colour.upper() if edge else colour
    for left, top, colour in ICON_BITS:
        for y in range(top, top + 3):
            for x in range(left, left + 3):
                grid[y][x] = colour
    palette = {".": "None"}
    for key, (r, g, b) in BRIGHT.items():
        palette[key] = "#%02X%02X%02X" % (r, g, b)
        palette[key.upper()] = "#%02X%02X%02X" % (r * 5 // 8, g * 5 // 8, b * 5 // 8)
    used = {ch for row in grid for ch in row}
    return grid, {k: v for k, v in palette.items() if k in used}


def xpm(name, grid, palette):
    """The XPM file of a picture, as (path, bytes)."""
    lines = ["/* XPM */", "static const char *%s_xpm[] = {" % name,
             '"%d %d %d 1",' % (SIZE, SIZE, len(palette))]
    lines += ['"%s c %s",' % (ch, colour) for ch, colour in palette.items()]
    lines += ['"%s"%s' % ("".join(row), "," if i < SIZE - 1 else "") for i, row in enumerate(grid)]
    lines.append("};")
    return os.path.join(OUT, name + ".xpm"), ("\n".join(lines) + "\n").encode("ascii")


SYMBOL_INK = {".": "None", "#": "#000000"}


def main(argv):
    outputs = [xpm("icon", *icon()), xpm("arrow", [["."] * SIZE for _ in range(SIZE)], {".": "None"})]
    for name, shape in [("romb", romb), ("heart", heart), ("cross", cross), ("vini", vini),
                        ("ball", ball), ("zvezda", zvezda), ("treug", treug)]:
        outputs.append(xpm(name, checkered(shape()), SYMBOL_INK))
    return write_or_check(outputs, argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
