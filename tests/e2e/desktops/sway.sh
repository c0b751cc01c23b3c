# shellcheck shell=bash
# shellcheck disable=SC2034  # its variables are for tests/e2e/lib.sh and the scenarios
# sway (wlroots) on its headless back end, one output of 1024x768, no
# Xwayland: the windows read and driven through swaymsg, the screen through
# grim, keys typed by DESKTOP_HELPER (tests/e2e/wayland_input.cpp), a client
# that stays connected as the seat's keyboard. sway focuses every new window
# and refuses to run as root. Sourced by tests/e2e/lib.sh.

DESKTOP_TOOLS=(sway:sway swaymsg:sway grim:grim weston-flower:weston python3:python3)
DESKTOP_WAYLAND=1
DESKTOP_NEEDS_HELPER=1
DESKTOP_CAN="away_in_box fullscreen"
OTHER_PID=

desktop_start() {
    [ "$(id -u)" -ne 0 ] || skip "sway refuses to run as root: run the test as an ordinary user"
    printf 'output HEADLESS-1 resolution 1024x768 position 0 0\nxwayland disable\n' >"$WORK/sway.config"
    env "${PRIVATE_ENV[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_HEADLESS_OUTPUTS=1 \
        WLR_RENDERER=pixman sway --config "$WORK/sway.config" >"$WORK/sway.log" 2>&1 &
    DESKTOP_PIDS+=($!)
    wait_until 10 "sway" sway_ready
    export SWAYSOCK
    PRIVATE_ENV+=(QT_QPA_PLATFORM=wayland "WAYLAND_DISPLAY=$SWAY_DISPLAY" DISPLAY= "SWAYSOCK=$SWAYSOCK")
    start_input_client "$DESKTOP_HELPER"
}
sway_ready() {
    SWAYSOCK=$(find "$RUNTIME_DIR" -maxdepth 1 -name 'sway-ipc.*.sock' -print -quit)
    SWAY_DISPLAY=$(find "$RUNTIME_DIR" -maxdepth 1 -name 'wayland-[0-9]*' ! -name '*.lock' -printf '%f\n' -quit)
    [ -S "$SWAYSOCK" ] && [ -n "$SWAY_DISPLAY" ] && SWAYSOCK=$SWAYSOCK swaymsg -t get_version >/dev/null 2>&1
}

shot() { env "${PRIVATE_ENV[@]}" grim "$SHOT" 2>/dev/null || fail "grim took no picture"; }
press() { wl_press "$@"; }
click() { wl_click "$@"; }

# sway_windows: one line per window: con id, pid, focused (0/1), full-screen
# mode, x, y, width, height.
sway_windows() {
    swaymsg -t get_tree | python3 -c '
import json, sys
def walk(node):
    if node.get("pid"):
        r = node["rect"]
        print(node["id"], node["pid"], int(node["focused"]), node.get("fullscreen_mode", 0), r["x"], r["y"], r["width"], r["height"])
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))'
}
# The con id of the window WHICH names: main, box or other.
window_id() {
    case $1 in
    main) sway_windows | awk -v pid="$GAME_PID" '$2 == pid { print $1; exit }' ;;
    box) sway_windows | awk -v pid="$GAME_PID" '$2 == pid { n++; id = $1 } END { if (n > 1) print id }' ;;
    other) sway_windows | awk -v pid="$OTHER_PID" '$2 == pid { print $1; exit }' ;;
    esac
}
open_other() {
    start_other
    wait_until 10 "the other window" other_listed
}
other_listed() { [ -n "$(window_id other)" ]; }
activate() {
    local id
    id=$(window_id "$1")
    [ -n "$id" ] || fail "sway lists no $1 window"
    swaymsg "[con_id=$id] focus" >/dev/null
}
has_keyboard() {
    local id
    id=$(window_id "$1")
    [ -n "$id" ] && [ "$(sway_windows | awk '$3 == 1 { print $1 }')" = "$id" ]
}
box_count() { sway_windows | awk -v pid="$GAME_PID" '$2 == pid { n++ } END { print (n > 0 ? n - 1 : 0) }'; }
box_rects() { sway_windows | awk -v pid="$GAME_PID" -v main="$(window_id main)" '$2 == pid && $1 != main { print $5, $6, $7, $8 }'; }
main_place() { sway_windows | awk -v id="$(window_id main)" '$1 == id { print $4, $5, $6, $7, $8 }'; }
# close_main: the compositor closes the game's window, as a window's close key does.
close_main() { swaymsg "[con_id=$(window_id main)] kill" >/dev/null; }
# request fullscreen: returns once the game has asked to leave it.
request() {
    local from
    from=$(wl_log_lines)
    swaymsg "[con_id=$(window_id main)] fullscreen enable" >/dev/null
    wait_until 10 "the game to leave full screen" in_log_since "$from" 'xdg_toplevel@[0-9]*\.unset_fullscreen()'
}
