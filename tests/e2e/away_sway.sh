#!/usr/bin/env bash
# The game on sway, where it floats at its fixed size and the compositor
# decides the keyboard, and focuses every new window: another window takes
# the keyboard during a game, and the piece stays put with no box to take it
# back until the game's window is active again, which shows the pause box;
# after a pause box that sway follows with the keyboard on the other window,
# the same; a full-screen command leaves the window as it was. Checked in
# sway's window tree, the game's protocol log and grim's pictures of the
# playfield.
# Usage: away_sway.sh GAME-BINARY WAYLAND-INPUT-CLIENT

GAME=$1
WAYLAND_INPUT=$2
SESSION=sway
source "$(dirname "$0")/lib.sh"

LOG=$WORK/game.log
OTHER_PID=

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
window_of() { sway_windows | awk -v pid="$1" '$2 == pid { print; exit }'; }
game_windows() { sway_windows | awk -v pid="$GAME_PID" '$2 == pid' | wc -l; }
# The game's newest window, a box, when it has more than one.
box_id() { sway_windows | awk -v pid="$GAME_PID" '$2 == pid { n++; id = $1 } END { if (n > 1) print id }'; }
box_open() { BOX=$(box_id) && [ -n "$BOX" ]; }
no_box() { [ -z "$(box_id)" ]; }
focused_pid() { sway_windows | awk '$3 == 1 { print $2 }'; }
other_focused() { [ "$(focused_pid)" = "$OTHER_PID" ]; }
main_focused_on_sway() { [ "$(focused_pid)" = "$GAME_PID" ] && no_box; }
activations() { grep -c -- '-> xdg_activation_v1@[0-9]*\.activate(' "$LOG" || true; }

start_game
read -r MAIN _ _ _ MAIN_X MAIN_Y MAIN_W MAIN_H <<<"$(window_of "$GAME_PID")"
[ -n "$MAIN" ] || fail "sway lists no window of the game"

step "F2 starts a game"
press F2
wait_until 10 "the first piece in column 3" piece_alone_in 3

step "another window takes the keyboard: no box takes it back, and the piece stays put"
activated=$(activations)
env "${PRIVATE_ENV[@]}" weston-flower >"$WORK/other.log" 2>&1 &
OTHER_PID=$!
OTHER_PIDS+=("$OTHER_PID")
wait_until 10 "the other window to have the keyboard" other_focused
stays_false 1.5 box_open || fail "a box came up while the player was in another window"
other_focused || fail "the game took the keyboard back"
field_still 0.6 || fail "the game went on while its window was not active"
[ "$(activations)" -eq "$activated" ] || fail "the game asked sway to activate its window"

step "back on the game's window: the pause box; after OK the game goes on"
swaymsg "[con_id=$MAIN] focus" >/dev/null
wait_until 10 "the pause box" box_open
answer_on_sway() {
    swaymsg "[con_id=$BOX] focus" >/dev/null
    press Return
    wait_until 10 "the box to close" no_box
}
answer_on_sway
wait_until 10 "the keyboard on the game" main_focused_on_sway
field_moving || fail "the game did not go on once its window was active"

step "Space, then the other window; OK on the box: sway gives the keyboard to the other window, the piece stays put"
press space
wait_until 10 "the pause box" box_open
swaymsg "[pid=$OTHER_PID] focus" >/dev/null
wait_until 10 "the other window to have the keyboard" other_focused
answer_on_sway
wait_until 10 "the keyboard on the other window" other_focused
field_still 4 || fail "the game went on while its window was not active"
no_box || fail "a box came up while the player was away"

step "back on the game's window: the pause box again, one; after OK the game goes on"
swaymsg "[con_id=$MAIN] focus" >/dev/null
wait_until 10 "the pause box again" box_open
[ "$(game_windows)" -eq 2 ] || fail "more than one box is open"
answer_on_sway
wait_until 10 "the keyboard on the game" main_focused_on_sway
field_moving || fail "the game did not go on once its window was active"

step "a full-screen command: the window is back at its size and place, and plays on"
swaymsg "[con_id=$MAIN] fullscreen enable" >/dev/null
wait_until 10 "the request to be answered" grep -q 'xdg_toplevel@[0-9]*\.unset_fullscreen()' "$LOG"
back_as_before() { [ "$(window_of "$GAME_PID" | cut -d' ' -f4-)" = "0 $MAIN_X $MAIN_Y $MAIN_W $MAIN_H" ]; }
wait_until 10 "the window at its size and place" back_as_before
field_moving || fail "the game did not go on after the full-screen command"

step "Escape ends the program normally: the connection held"
swaymsg "[con_id=$MAIN] focus" >/dev/null
press Escape
wait_game_end 10
[ "$GAME_STATUS" -eq 0 ] || fail "the game ended with status $GAME_STATUS"
echo "PASS $TEST_NAME"
