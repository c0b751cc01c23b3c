#!/usr/bin/env python3
"""Writes portrait.png, the About window's picture: a faceless head-and-shoulders
figure against a dusky gradient, with blocks of the game's colours falling
around it. Nobody in particular.

The window shows it at about a third of its size, so the shapes are bold.

    python3 resources/make_portrait.py           write it
    python3 resources/make_portrait.py --check   exit 1 if the written one is stale
"""

import math
import os
import sys

from generated import write_or_check
from png import clamp8, rgb_png

WIDTH, HEIGHT = 210, 279
SUB = 3  # samples per pixel on each axis, to smooth the edges

# (left, top, colour): blocks of the falling-piece kind, 28 px square
BLOCKS = [
    (14, 18, (1.0, 0.0, 0.0)), (14, 46, (1.0, 1.0, 0.0)), (14, 74, (0.0, 1.0, 0.0)),
    (166, 40, (0.0, 1.0, 1.0)), (152, 150, (1.0, 0.0, 1.0)), (180, 150, (0.0, 0.0, 1.0)),
    (28, 170, (1.0, 1.0, 1.0)),
]
BLOCK = 28


def figure(x, y):
    head = ((x - 105) / 37) ** 2 + ((y - 104) / 45) ** 2 <= 1
    neck = abs(x - 105) <= 14 + 28 * max(0.0, (y - 156) / 44) ** 2 and 130 <= y <= 200
    shoulders = ((x - 105) / 104) ** 2 + ((y - 296) / 108) ** 2 <= 1
    return head or neck or shoulders


def block_colour(x, y):
    for left, top, c in BLOCKS:
        u, v = x - left, y - top
        if 0 <= u < BLOCK and 0 <= v < BLOCK:
            # a raised tile: lit upper-left edge, shaded lower-right edge
            edge = 3
            if u < edge or v < edge:
                return tuple(0.55 + 0.45 * ch for ch in c)
            if u >= BLOCK - edge or v >= BLOCK - edge:
                return tuple(0.5 * ch for ch in c)
            return c
    return None


def sample(x, y):
    t = y / HEIGHT
    bg = (0.07 + 0.25 * t, 0.08 + 0.05 * t, 0.25 + 0.20 * t)
    glow = math.exp(-(((x - 105) / 80) ** 2 + ((y - 120) / 90) ** 2))
    bg = tuple(ch + 0.22 * glow for ch in bg)
    block = block_colour(x, y)
    if block:
        bg = block
    if figure(x, y):
        shade = 0.05 + 0.04 * (1 - y / HEIGHT)
        body = (shade, shade * 1.05, shade * 1.6)
        # rim light on the side facing the upper left, fading inwards
        lit = sum(not figure(x - d, y - d) for d in (0.8, 1.6, 2.4, 3.2)) / 4
        rim = (0.45, 0.85, 1.0)
        return tuple(b + (r - b) * lit for b, r in zip(body, rim))
    return bg


def main(argv):
    pixels = []
    for y in range(HEIGHT):
        for x in range(WIDTH):
            acc = [0.0, 0.0, 0.0]
            for sy in range(SUB):
                for sx in range(SUB):
                    c = sample(x + (sx + 0.5) / SUB, y + (sy + 0.5) / SUB)
                    for i in range(3):
                        acc[i] += c[i]
            pixels.append(tuple(clamp8(a / SUB ** 2) for a in acc))
    here = os.path.dirname(os.path.abspath(__file__))
    return write_or_check([(os.path.join(here, "portrait.png"), rgb_png(WIDTH, HEIGHT, pixels))], argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
