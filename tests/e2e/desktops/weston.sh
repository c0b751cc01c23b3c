# shellcheck shell=bash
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
readonly TITLE_BAR=30 BORDER=3  # Qt's own title bar and frame on Wayland

desktop_start() { start_weston "$DESKTOP_HELPER"; }

shot() {
    mkdir -p "$WORK/shots"
    (cd "$WORK/shots" && rm -f ./*.png && env "${PRIVATE_ENV[@]}" weston-screenshooter >/dev/null 2>&1) ||
        fail "weston-screenshooter took no picture"
    mv "$WORK/shots/"*.png "$SHOT"
}
press() { wl_press "$@"; }
click() { wl_click "$@"; }

# Where Qt's title bar and its maximise button (the second from the right)
# are: from the playfield's place and the window's size.
title_bar() {
    local width height
    read -r width height <<<"$(grep -oE 'set_min_size\([0-9]+, [0-9]+\)' "$LOG" | head -n 1 | tr -dc '0-9 ')"
    TITLE_Y=$((FIELD_Y - (height - CLIENT_HEIGHT) - TITLE_BAR / 2))
    TITLE_X=$((FIELD_X + width / 3))
    MAXIMISE_X=$((FIELD_X - BORDER + width + 2 * BORDER - 40))
}

# Each other window is a new one, which takes the keyboard.
open_other() { :; }
activate() {
    case $1 in
    main) title_bar && click "$TITLE_X" "$TITLE_Y" ;;
    box) ;;  # a box takes the keyboard itself
    other)
        env -u WAYLAND_DEBUG "${PRIVATE_ENV[@]}" weston-flower >>"$WORK/other.log" 2>&1 &
        OTHER_PIDS+=($!)
        ;;
    esac
}
has_keyboard() {
    case $1 in
    main) wl_keyboard_on_main ;;
    box) wl_box_has_keyboard ;;
    other) wl_keyboard_away ;;
    esac
}
box_count() { wl_box_count; }
main_place() { wl_find_playfield && echo "$FIELD_X $FIELD_Y"; }
# request maximise: the title bar's button; returns once the game has asked
# to leave the state it asked for.
request() {
    local from
    from=$(wl_log_lines)
    title_bar
    click "$MAXIMISE_X" "$TITLE_Y"
    wait_until 10 "the maximise request" in_log_since "$from" 'xdg_toplevel@[0-9]*\.set_maximized()'
    wait_until 10 "the game to leave the state" in_log_since "$from" 'xdg_toplevel@[0-9]*\.unset_maximized()'
}
