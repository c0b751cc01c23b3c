#!/usr/bin/env python3
"""Writes starfield.png, the playfield background: a dark sky of stars with a
spiral galaxy towards the upper right.

Bright blocks are drawn over it, so the sky stays near black and only the
galaxy's core and a few stars are bright. A fixed seed keeps the output the
same on every run.

    python3 resources/make_starfield.py           write it
    python3 resources/make_starfield.py --check   exit 1 if the written one is stale
"""

import math
import os
import sys
import random

from generated import write_or_check
from png import clamp8, rgb_png

WIDTH, HEIGHT = 202, 397
SEED = 1997

# galaxy centre, size and tilt
GX, GY = 138.0, 96.0
G_ANGLE = math.radians(-28)
G_TILT = 0.45      # minor / major axis: the disc is seen at a slant
G_SCALE = 40.0     # radius of the disc's glow in pixels


def galaxy(x, y):
    """Light of the galaxy at (x, y) as (r, g, b) in 0..1."""
    dx, dy = x - GX, y - GY
    # into the galaxy's own plane: rotate, then undo the slant
    u = dx * math.cos(G_ANGLE) + dy * math.sin(G_ANGLE)
    v = (-dx * math.sin(G_ANGLE) + dy * math.cos(G_ANGLE)) / G_TILT
    r = math.hypot(u, v) / G_SCALE
    theta = math.atan2(v, u)
    disc = math.exp(-r * 2.4)
    # two logarithmic arms, brighter along their crest
    arm_phase = 2 * (theta - 2.6 * math.log(r + 0.05))
    arms = (0.5 + 0.5 * math.cos(arm_phase)) ** 3
    arms *= math.exp(-((r - 0.9) / 0.7) ** 2) if r > 0.2 else 0.0
    core = math.exp(-(r / 0.13) ** 2)
    halo = math.exp(-(r / 0.42) ** 2)
    light_blue = 0.10 * disc + 0.40 * arms * disc ** 0.3
    light_warm = 0.55 * halo + 1.1 * core
    return (0.85 * light_blue + 1.00 * light_warm,
            0.90 * light_blue + 0.88 * light_warm,
            1.20 * light_blue + 0.62 * light_warm)


def main(argv):
    rnd = random.Random(SEED)
    sky = [[0.0, 0.0, 0.0] for _ in range(WIDTH * HEIGHT)]

    def add(x, y, rgb, k):
        if 0 <= x < WIDTH and 0 <= y < HEIGHT:
            p = sky[y * WIDTH + x]
            for i in range(3):
                p[i] += rgb[i] * k

    # a faint, slightly blue night with a touch of grain
    for y in range(HEIGHT):
        for x in range(WIDTH):
            g = 0.012 + rnd.random() * 0.012
            add(x, y, (g * 0.8, g * 0.85, g * 1.3), 1.0)

    # a dim band of haze across the sky, like the edge of our own galaxy
    for y in range(HEIGHT):
        for x in range(WIDTH):
            d = (x * 0.55 + y - 300) / 60.0
            add(x, y, (0.028, 0.020, 0.040), math.exp(-d * d))

    # the galaxy, sampled 3 x 3 per pixel so the core is smooth
    for y in range(max(0, int(GY) - 70), min(HEIGHT, int(GY) + 70)):
        for x in range(max(0, int(GX) - 80), min(WIDTH, int(GX) + 80)):
            acc = [0.0, 0.0, 0.0]
            for sy in range(3):
                for sx in range(3):
                    c = galaxy(x + (sx + 0.5) / 3, y + (sy + 0.5) / 3)
                    for i in range(3):
                        acc[i] += c[i] / 9
            add(x, y, acc, 1.0)

    # stars: many faint ones, few bright; most white, some tinted
    tints = [(1.0, 1.0, 1.0)] * 12 + [(0.75, 0.85, 1.0)] * 4 + [(1.0, 0.9, 0.7)] * 3
    colourful = [(1.0, 0.55, 0.3), (0.5, 0.7, 1.0), (1.0, 0.35, 0.35), (1.0, 0.95, 0.4)]
    for _ in range(900):
        x, y = rnd.randrange(WIDTH), rnd.randrange(HEIGHT)
        level = 0.06 + 0.9 * rnd.random() ** 6
        tint = rnd.choice(colourful) if rnd.random() < 0.06 else rnd.choice(tints)
        add(x, y, tint, level)
        if level > 0.45:
            # bright stars bleed into their neighbours
            for ddx, ddy, k in ((1, 0, .35), (-1, 0, .35), (0, 1, .35), (0, -1, .35),
                                (1, 1, .12), (-1, 1, .12), (1, -1, .12), (-1, -1, .12)):
                add(x + ddx, y + ddy, tint, level * k)
        if level > 0.88:
            for reach in (2, 3):
                k = level * (0.18 if reach == 2 else 0.07)
                for ddx, ddy in ((reach, 0), (-reach, 0), (0, reach), (0, -reach)):
                    add(x + ddx, y + ddy, tint, k)

    # a few distinct coloured giants
    for x, y, tint in ((38, 61, (1.0, 0.5, 0.25)), (171, 251, (0.45, 0.65, 1.0)),
                       (63, 333, (1.0, 0.8, 0.4)), (24, 190, (0.6, 0.8, 1.0))):
        add(x, y, tint, 1.0)
        for ddx, ddy, k in ((1, 0, .45), (-1, 0, .45), (0, 1, .45), (0, -1, .45),
                            (1, 1, .15), (-1, 1, .15), (1, -1, .15), (-1, -1, .15),
                            (2, 0, .15), (-2, 0, .15), (0, 2, .15), (0, -2, .15)):
            add(x + ddx, y + ddy, tint, k)

    pixels = [tuple(clamp8(c) for c in p) for p in sky]
    here = os.path.dirname(os.path.abspath(__file__))
    return write_or_check([(os.path.join(here, "starfield.png"), rgb_png(WIDTH, HEIGHT, pixels))], argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
