# shellcheck shell=bash
# shellcheck disable=SC2034  # its variables are for tests/e2e/lib.sh and the scenarios
# openbox on Xvfb, as an X11 desktop has a window manager: it frames and
# places the windows and decides the focus. The driver's verbs (see
# HACKING.md, "Adding a desktop") through xdotool, xprop and DESKTOP_HELPER,
# tests/e2e/window_state.cpp, which asks for maximise and full screen as a
# pager does. Sourced by tests/e2e/lib.sh.

# shellcheck source=xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
DESKTOP_TOOLS+=(openbox:openbox xmessage:x11-utils)
DESKTOP_CAN="away_in_box minimise restore_box fullscreen maximise"

desktop_start() {
    start_xvfb
    bind_letters
    start_window_manager
}

# The window WHICH names: main, box (the game's one open box) or other.
window_id() {
    case $1 in
    main) echo "$MAIN_WID" ;;
    box) find_box Stakari ;;
    other) echo "$OTHER" ;;
    esac
}
open_other() {
    env "${PRIVATE_ENV[@]}" xmessage -geometry +0+0 "another program" >/dev/null 2>&1 &
    OTHER_PIDS+=($!)
    wait_until 10 "the other window" other_window_shown
}
other_window_shown() { OTHER=$(xdotool search --onlyvisible --class Xmessage 2>/dev/null | head -n 1) && [ -n "$OTHER" ]; }
activate() {
    local id
    id=$(window_id "$1") || fail "no $1 window to activate"
    if [ "$1" = box ]; then focus "$id"; else xdotool windowactivate "$id" 2>/dev/null || true; fi
}
has_keyboard() { [ "$(xdotool getwindowfocus -f 2>/dev/null)" = "$(window_id "$1")" ]; }
box_count() {
    local wid count=0
    for wid in $(other_windows); do is_menu "$wid" || count=$((count + 1)); done
    echo "$count"
}
box_rects() {
    local wid
    for wid in $(other_windows); do is_menu "$wid" || frame_geometry "$wid"; done
}
# A box goes with its minimised main window: MINIMISED_BOX keeps it, for
# restore box (which openbox did now and then by itself).
minimise() {
    MINIMISED_BOX=$(find_box Stakari) || MINIMISED_BOX=
    xdotool windowminimize --sync "$MAIN_WID"
}
restore() {
    if [ "${1:-main}" = box ]; then xdotool windowactivate "$MINIMISED_BOX" 2>/dev/null || true
    else activate main
    fi
}
shown() { window_id "$1" | { read -r id && xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; }; }
# The main window's frame (X Y W H), once the window manager has put one round it.
main_frame() {
    [ -n "$MAIN_WID" ] || find_main_window || return 0
    xprop -id "$MAIN_WID" -notype _NET_FRAME_EXTENTS 2>/dev/null | grep -q ' = ' || return 0
    frame_geometry "$MAIN_WID"
}
# The window's place, size and state, as a line.
main_place() {
    echo "$(client_geometry "$MAIN_WID")" "$(xprop -id "$MAIN_WID" -notype _NET_WM_STATE 2>/dev/null |
        grep -o -e FULLSCREEN -e MAXIMIZED | sort -u | tr '\n' ' ')"
}
# request fullscreen|maximise: asks for the state; returns once the window
# manager has refused it (the action is not among the window's allowed
# ones: openbox does not maximise a window of fixed size) or has granted it
# and the game has left it again (xprop -spy logs the states as they change).
request() {
    local state=FULLSCREEN action=FULLSCREEN
    [ "$1" = fullscreen ] || state=MAXIMIZED action=MAXIMIZE_HORZ
    local allowed=yes
    xprop -id "$MAIN_WID" _NET_WM_ALLOWED_ACTIONS | grep -q "_NET_WM_ACTION_$action" || allowed=
    xprop -spy -id "$MAIN_WID" -notype _NET_WM_STATE >"$WORK/states.log" 2>/dev/null &
    local spy=$!
    OTHER_PIDS+=("$spy")
    wait_until 10 "xprop to watch the window" test -s "$WORK/states.log"
    "$DESKTOP_HELPER" "$MAIN_WID" "$1" || fail "could not ask for $1"
    [ -z "$allowed" ] || wait_until 10 "the $1 request to be granted and left" state_came_and_went "$state"
    stop_session_process "$spy"
}
# xprop reads the property at each change it hears of: a state the game
# left at once may be read gone at both changes, so it is the number of
# changes (one line each, after the first line) that tells.
state_came_and_went() {
    awk -v s="$1" 'END { exit !(NR >= 3 && !index($0, s)) }' "$WORK/states.log"
}
