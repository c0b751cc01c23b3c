# shellcheck shell=bash
# shellcheck disable=SC2034  # its variables are for tests/e2e/lib.sh and the scenarios
# The bare X server, no window manager: the game's windows found with
# xdotool, keys and clicks typed through XTEST, the screen read with import.
# Sourced by tests/e2e/lib.sh; its verbs are lib.sh's X11 ones.

DESKTOP_TOOLS=(Xvfb:xvfb xdotool:xdotool import:imagemagick xprop:x11-utils xwininfo:x11-utils
    xkbcomp:x11-xkb-utils)

desktop_start() {
    start_xvfb
    bind_letters
}

click() { xdotool mousemove --sync "$1" "$2" click 1; }
