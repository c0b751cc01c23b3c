"""Minimal PNG writer (truecolour, 8 bits per channel) for the picture scripts."""

import struct
import zlib


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def rgb_png(width, height, pixels):
    """The PNG file of row-major (r, g, b) pixels, each channel 0..255."""
    assert len(pixels) == width * height
    raw = bytearray()
    for y in range(height):
        raw.append(0)  # filter type None: simple, and zlib still packs dark areas well
        for r, g, b in pixels[y * width:(y + 1) * width]:
            raw += bytes((r, g, b))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) + _chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + _chunk(b"IEND", b""))


def clamp8(v):
    """A channel value in 0..1 (or beyond) as a byte."""
    return max(0, min(255, int(round(v * 255))))
