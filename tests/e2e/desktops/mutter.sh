# shellcheck shell=bash
# shellcheck disable=SC2034  # its variables are for tests/e2e/lib.sh and the scenarios
# mutter (GNOME's compositor) nested in an Xvfb window of 1024x768, without
# Xwayland, on a D-Bus session of its own, with GNOME's default shortcuts:
# keys and clicks go in through xdotool on the outer X display, the screen is
# read there, the windows through the game's protocol log. mutter has no
# server-side decorations (Qt draws the title bar), focuses a new window,
# minimises on Super+H and brings a window back on Alt+Tab; it grants
# neither maximise nor full screen to a window of fixed size. Sourced by
# tests/e2e/lib.sh.

DESKTOP_TOOLS=(mutter:mutter dbus-daemon:dbus weston-flower:weston Xvfb:xvfb xdotool:xdotool
    import:imagemagick xwininfo:x11-utils)
DESKTOP_WAYLAND=1
DESKTOP_CAN="minimise maximise"

desktop_start() {
    start_xvfb
    dbus-daemon --session --address="unix:path=$RUNTIME_DIR/bus" --nofork --nopidfile >"$WORK/dbus.log" 2>&1 &
    DESKTOP_PIDS+=($!)
    wait_until 10 "the D-Bus session" test -S "$RUNTIME_DIR/bus"
    PRIVATE_ENV+=("DBUS_SESSION_BUS_ADDRESS=unix:path=$RUNTIME_DIR/bus")
    # Its settings in memory: GNOME's defaults.
    env "${PRIVATE_ENV[@]}" GSETTINGS_BACKEND=memory MUTTER_DEBUG_DUMMY_MODE_SPECS=1024x768 \
        mutter --nested --wayland --no-x11 --wayland-display=wayland-stakari >"$WORK/mutter.log" 2>&1 &
    DESKTOP_PIDS+=($!)
    wait_until 20 "mutter" mutter_ready
    xdotool windowfocus --sync "$MUTTER_WINDOW"
    PRIVATE_ENV+=(QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wayland-stakari DISPLAY=)
}
mutter_ready() {
    # Not a window xdotool's search finds: it has no WM_CLASS.
    MUTTER_WINDOW=$(xwininfo -root -children 2>/dev/null | awk '$2 == "\"mutter\":" { print $1; exit }')
    # Mapped, or it cannot take the X focus.
    [ -S "$RUNTIME_DIR/wayland-stakari" ] && [ -n "$MUTTER_WINDOW" ] &&
        xwininfo -id "$MUTTER_WINDOW" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# The nested output lies at the X screen's top left corner: the same points.
# mutter draws the pointer into its output: it goes back to the corner,
# where it covers no window of the game's.
click() { xdotool mousemove --sync "$1" "$2" click 1 sleep 0.1 mousemove 1023 767; }

# shellcheck source=qt_title_bar.sh
source "$(dirname "${BASH_SOURCE[0]}")/qt_title_bar.sh"
box_rects() { :; }  # no shadows; mutter puts a box beside its window
minimise() { press super+h; }
restore() { press alt+Tab; }
