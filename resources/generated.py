"""Writing a generator's files, or checking that the files in the tree are
what the generator makes (the --check that CTest runs)."""

import os
import struct
import sys
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def _png_image(data):
    """A PNG's header and pixel rows; None when it is no PNG."""
    if not data.startswith(b"\x89PNG\r\n\x1a\n"):
        return None
    header, packed, at = b"", b"", 8
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = body
        elif kind == b"IDAT":
            packed += body
        at += 12 + length
    return header, zlib.decompress(packed)


def _same(current, wanted):
    # zlib builds may pack the same pixels differently: PNGs compare by image.
    if current == wanted:
        return True
    image = _png_image(wanted)
    return image is not None and current is not None and _png_image(current) == image


def write_or_check(outputs, argv):
    """outputs: (path, bytes) pairs. Writes them and returns 0; with --check
    writes nothing and returns 1 when a file differs, naming it."""
    check = argv[1:] == ["--check"]
    stale = []
    for path, contents in outputs:
        if not check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(contents)
            continue
        try:
            with open(path, "rb") as f:
                current = f.read()
        except FileNotFoundError:
            current = None
        if not _same(current, contents):
            stale.append(os.path.relpath(path, ROOT))
    if stale:
        script = os.path.relpath(os.path.abspath(argv[0]), ROOT)
        print(f"{script}: stale, run it again: {', '.join(stale)}", file=sys.stderr)
        return 1
    return 0
