"""Takes a picture of KWin's screen through its ScreenShot2 D-Bus interface
(which KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 opens to any client) and
writes it as a PPM file. Usage: kwin_shot.py FILE"""

import os
import sys
import tempfile
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

# QImage's formats that KWin sends: 32 bits a pixel, B G R A in memory.
FOUR_BYTE_FORMATS = {4, 5, 6}


def capture():
    """The picture's description and its raw pixels. KWin writes them to the
    file descriptor it is given, from a thread of its own: a file, read once
    it holds the whole picture, never fills up as a pipe would."""
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    with tempfile.TemporaryFile() as target:
        fds = Gio.UnixFDList.new()
        fds.append(target.fileno())
        reply, _ = bus.call_with_unix_fd_list_sync(
            "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2", "CaptureActiveScreen",
            GLib.Variant("(a{sv}h)", ({}, 0)), GLib.VariantType("(a{sv})"), Gio.DBusCallFlags.NONE, 10000, fds,
            None)
        info = reply.unpack()[0]
        size = info["stride"] * info["height"]
        deadline = time.monotonic() + 10
        while os.fstat(target.fileno()).st_size < size:
            if time.monotonic() > deadline:
                sys.exit("kwin_shot: KWin wrote no whole picture")
            time.sleep(0.01)
        target.seek(0)
        return info, target.read(size)


def main():
    info, data = capture()
    width, height, stride = info["width"], info["height"], info["stride"]
    if info["format"] not in FOUR_BYTE_FORMATS:
        sys.exit(f"kwin_shot: picture format {info['format']} is not one this script reads")
    pixels = b"".join(data[y * stride:y * stride + width * 4] for y in range(height))
    rgb = bytearray(width * height * 3)
    rgb[0::3], rgb[1::3], rgb[2::3] = pixels[2::4], pixels[1::4], pixels[0::4]
    with open(sys.argv[1], "wb") as out:
        out.write(b"P6\n%d %d\n255\n" % (width, height) + bytes(rgb))


main()
