#!/usr/bin/env bash
# The game on weston, where Qt draws the title bar: another window takes the
# keyboard during a game, and the piece stays put with no box until the
# player clicks the game's title bar, which shows the pause box; the title
# bar's maximise button, clicked during a game, leaves the window at its size
# and place, connected and playing (weston used to end the program for it).
# Checked in the game's protocol log and weston's screenshots.
# Usage: away_weston.sh GAME-BINARY WESTON-INPUT-MODULE

GAME=$1
WESTON_INPUT_MODULE=$2
SESSION=wayland
source "$(dirname "$0")/lib.sh"

LOG=$WORK/game.log
readonly TITLE_BAR=30 BORDER=3  # Qt's own title bar and frame on Wayland
log_count() { grep -c -- "$1" "$LOG" || true; }
more_in_log() { [ "$(log_count "$1")" -gt "$2" ]; }
boxes_open() { [ "$(log_count 'set_parent(xdg_toplevel')" -gt "$(log_count 'xdg_toplevel@[0-9]*\.destroy()')" ]; }
no_box() { ! boxes_open; }
# The keyboard entered a surface after the newest box was made: the box's.
box_has_keyboard() {
    local made
    made=$(grep -n 'set_parent(xdg_toplevel' "$LOG" | tail -n 1 | cut -d: -f1)
    tail -n +"${made:-1}" "$LOG" | grep -q 'wl_keyboard@[0-9]*\.enter('
}

start_game
read -r WIDTH HEIGHT <<<"$(grep -oE 'set_min_size\([0-9]+, [0-9]+\)' "$LOG" | head -n 1 | tr -dc '0-9 ')"
MENU_BAR=$((HEIGHT - CLIENT_HEIGHT))
# The title bar's middle, and its maximise button: the second from the right.
TITLE_Y=$((FIELD_Y - MENU_BAR - TITLE_BAR / 2))
TITLE_X=$((FIELD_X + WIDTH / 3))
MAXIMISE_X=$((FIELD_X - BORDER + WIDTH + 2 * BORDER - 40))
PLACE="$FIELD_X $FIELD_Y"

step "F2 starts a game"
press F2
wait_until 10 "the first piece in column 3" piece_alone_in 3

step "another window takes the keyboard: no box comes, and the piece stays put"
left=$(log_count 'wl_keyboard@[0-9]*\.leave(')
env -u WAYLAND_DEBUG "${PRIVATE_ENV[@]}" weston-flower >"$WORK/other.log" 2>&1 &
OTHER_PIDS+=($!)
wait_until 10 "the keyboard to leave the game" more_in_log 'wl_keyboard@[0-9]*\.leave(' "$left"
stays_false 1.5 boxes_open || { grep -E "set_parent|wl_keyboard@[0-9]+\.(enter|leave)|xdg_toplevel@[0-9]+\.configure" "$LOG" | cut -c1-80 >&2; fail "a box came up while the player was in another window"; }
field_still 0.6 || fail "the game went on while its window was not active"

step "a click on the game's title bar: the pause box; after OK the game goes on"
wl_click "$TITLE_X" "$TITLE_Y"
wait_until 10 "the pause box" boxes_open
wait_until 10 "the keyboard on the pause box" box_has_keyboard
before=$(wl_log_lines)
press Return
wait_until 10 "the box to close" no_box
wait_until 10 "the keyboard back on the main window" wl_keyboard_back_since "$before"
field_moving || fail "the game did not go on once its window was active"

step "the title bar's maximise button: the window stays at its size and place, connected and playing"
asked=$(log_count 'xdg_toplevel@[0-9]*\.set_maximized()')
wl_click "$MAXIMISE_X" "$TITLE_Y"
wait_until 10 "the maximise request" more_in_log 'xdg_toplevel@[0-9]*\.set_maximized()' "$asked"
grep -q 'xdg_toplevel@[0-9]*\.unset_maximized()' "$LOG" || fail "the window did not ask to stay as it is"
field_moving || fail "the game did not go on after the maximise button"
game_running || fail "the game ended: $(grep -m 1 -i 'error' "$LOG")"
wl_find_playfield || fail "the playfield is gone"
[ "$FIELD_X $FIELD_Y" = "$PLACE" ] || fail "the playfield moved from $PLACE to $FIELD_X $FIELD_Y"

step "Escape ends the program normally"
press Escape
wait_game_end 10
[ "$GAME_STATUS" -eq 0 ] || fail "the game ended with status $GAME_STATUS"
echo "PASS $TEST_NAME"
