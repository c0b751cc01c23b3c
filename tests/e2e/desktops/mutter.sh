# shellcheck shell=bash
# shellcheck disable=SC2034  # its variables are for tests/e2e/lib.sh and the scenarios
# mutter (GNOME's compositor) nested in an Xvfb window of 1024x768, without
# Xwayland, on a D-Bus session of its own, with GNOME's default shortcuts:
# keys and clicks go in through xdotool on the outer X display, the screen is
# read there, the windows through the game's protocol log. mutter has no
# server-side decorations (Qt draws the title bar), focuses a new window,
# minimises on Super+H and brings a window back on Alt+Tab; it grants
# neither maximise nor full screen to a window of fixed size, and GNOME binds
# no key to full screen: the player asks for maximise alone, with the title
# bar's button. Sourced by tests/e2e/lib.sh.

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
# box_rects: the open box's frame. mutter puts a box beside its window,
# where it covers nothing, and draws no shadows: with no other program's
# window on the screen, the light pixels outside the main window's frame are
# the box's, whose size is the one it gave mutter.
box_rects() {
    local main_width main_height box_width box_height
    [ "$(wl_box_count)" -ge 1 ] && wl_find_playfield || return 0
    read -r main_width main_height <<<"$(wl_window_size "$(wl_main_xdg_surface)")"
    read -r box_width box_height <<<"$(wl_window_size "$(wl_box_xdg_surface)")"
    [ -n "$box_height" ] || return 0  # not drawn yet
    integers "the windows' sizes" "$main_width" "$main_height" "$box_width" "$box_height"
    convert "$SHOT" -colorspace gray -depth 8 gray:- | od -An -v -tu1 -w"$SCREEN_WIDTH" | awk \
        -v left=$((FIELD_X - QT_BORDER)) -v top=$((FIELD_Y + CLIENT_HEIGHT + QT_BORDER - main_height)) \
        -v width="$main_width" -v height="$main_height" -v w="$box_width" -v h="$box_height" -v corner=$((SCREEN_HEIGHT - 8)) '
        {
            y = NR - 1
            # The main window with a pixel of slack each side, and the
            # pointer in its corner (click), are left out.
            inside = y >= top - 1 && y <= top + height
            for (x = 1; x <= NF; x++)
                if ($x > 180 && !(inside && x - 1 >= left - 1 && x - 1 <= left + width) && !(x > NF - 8 && y >= corner)) {
                    if (x - 1 > right) right = x - 1
                    bottom = y
                    found = 1
                }
        }
        END { if (found) print right + 1 - w, bottom + 1 - h, w, h }'
}
minimise() { press super+h; }
restore() { press alt+Tab; }
