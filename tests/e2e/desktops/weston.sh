# shellcheck shell=bash
# shellcheck disable=SC2034  # its variables are for tests/e2e/lib.sh and the scenarios
# weston, headless, with its defaults: no server-side decorations (Qt draws
# the title bar), no input devices but those DESKTOP_HELPER, a weston module
# (tests/e2e/weston_input.cpp), gives it; the screen read through its
# screenshooter, the windows through the game's protocol log. A new window
# takes the keyboard; a click on the game's title bar gives it back. Sourced
# by tests/e2e/lib.sh.

DESKTOP_TOOLS=(weston:weston weston-screenshooter:weston weston-flower:weston)
DESKTOP_WAYLAND=1
DESKTOP_NEEDS_HELPER=1
DESKTOP_CAN="maximise"

desktop_start() { start_weston "$DESKTOP_HELPER"; }

shot() {
    mkdir -p "$WORK/shots"
    (cd "$WORK/shots" && rm -f ./*.png && env "${PRIVATE_ENV[@]}" weston-screenshooter >/dev/null 2>&1) ||
        fail "weston-screenshooter took no picture"
    mv "$WORK/shots/"*.png "$SHOT"
}
press() { wl_press "$@"; }
click() { wl_click "$@"; }

# shellcheck source=qt_title_bar.sh
source "$(dirname "${BASH_SOURCE[0]}")/qt_title_bar.sh"
