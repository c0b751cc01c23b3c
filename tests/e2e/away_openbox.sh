#!/usr/bin/env bash
# The game on X11 under openbox, away from its window: another window takes
# the keyboard during a game, and the piece stays put with no box to take it
# back until the game's window is active again, which shows the pause box;
# the same when the player leaves while a pause box is open and comes back
# to answer it; minimising during a game puts nothing on the desktop and the
# piece stays put, restoring shows the box; full-screen and maximise requests
# leave the window as it was. Checked with the X focus, the game's windows
# and screenshots of the playfield.
# Usage: away_openbox.sh GAME-BINARY WINDOW-STATE-HELPER

GAME=$1
WINDOW_STATE=$2
SESSION=openbox
source "$(dirname "$0")/lib.sh"

[ -x "$WINDOW_STATE" ] || fail "the window state helper '$WINDOW_STATE' is missing"
command -v xmessage >/dev/null || fail "xmessage not found: apt-get install x11-utils"

focused_on() { [ "$(xdotool getwindowfocus -f 2>/dev/null)" = "$1" ]; }
activate() { xdotool windowactivate "$1" 2>/dev/null || true; }
# answer_box_here: the player clicks into the box and presses Return.
answer_box_here() {
    focus "$BOX"
    press Return
    wait_until 10 "the box to close" window_gone "$BOX"
}
state_of() { xprop -id "$MAIN_WID" -notype _NET_WM_STATE 2>/dev/null; }

start_game

step "another window takes the keyboard during a game: no box takes it back, and the piece stays put"
press F2
wait_until 10 "the first piece in column 3" piece_alone_in 3
env "${PRIVATE_ENV[@]}" xmessage -geometry +0+0 "another program" >/dev/null 2>&1 &
OTHER_PIDS+=($!)
other_window() { OTHER=$(xdotool search --onlyvisible --class Xmessage 2>/dev/null | head -n 1) && [ -n "$OTHER" ]; }
wait_until 10 "the other window" other_window
activate "$OTHER"
wait_until 10 "the keyboard on the other window" focused_on "$OTHER"
stays_false 1.5 some_box_open || fail "a box came up while the player was in another window"
focused_on "$OTHER" || fail "the game took the keyboard back"
field_still 0.6 || fail "the game went on while its window was not active"

step "back on the game's window: the pause box; after OK the game goes on"
activate "$MAIN_WID"
wait_box Stakari
answer_box Return
field_moving || fail "the game did not go on once its window was active"

step "away while the pause box is open; back, OK, then away again: the piece stays put"
press space
wait_box Stakari
activate "$OTHER"
wait_until 10 "the keyboard on the other window" focused_on "$OTHER"
answer_box_here
activate "$OTHER"
wait_until 10 "the keyboard on the other window" focused_on "$OTHER"
field_still 4 || fail "the game went on while its window was not active"
no_box_open || fail "a box came up while the player was away"

step "back on the game's window: one pause box; after OK the game goes on"
activate "$MAIN_WID"
wait_box Stakari
[ "$(other_windows | wc -l)" -eq 1 ] || fail "more than one box is open"
answer_box Return
field_moving || fail "the game did not go on once its window was active"

step "minimised during a game: nothing on the desktop, the piece stays put; restored: the pause box"
press F2
wait_box Stakari  # the game-over box
answer_box Return
press F2
wait_until 10 "a new first piece in column 3" piece_alone_in 3
read_field
top_before=${TOP[3]}
xdotool windowminimize --sync "$MAIN_WID"
stays_false 6 some_box_open || fail "a box came up on the desktop while the window was minimised"
activate "$MAIN_WID"
wait_box Stakari
read_field
# The piece falls a cell (33 px) in 2.5 s: played on through the six seconds
# minimised, it would fall 80 px; 45 px leave the window manager and Qt more
# than three seconds to take the window away and tell the game.
[ $((TOP[3] - top_before)) -le 45 ] ||
    fail "the piece fell from row $top_before to row ${TOP[3]} while the window was minimised"
answer_box Return
field_moving || fail "the game did not go on after the window was restored"

step "full-screen and maximise requests leave the window at its size and place, playing"
geometry=$(client_geometry "$MAIN_WID")
as_before() { [ "$(client_geometry "$MAIN_WID")" = "$geometry" ] && ! state_of | grep -q -e FULLSCREEN -e MAXIMIZED; }
for request in fullscreen maximise; do
    "$WINDOW_STATE" "$MAIN_WID" "$request"
    sleep 1  # the window manager acts on the request first
    wait_until 10 "the window as before after the $request request" as_before
done
field_moving || fail "the game did not go on after the requests"

press Escape
wait_game_end 10
[ "$GAME_STATUS" -eq 0 ] || fail "the game ended with status $GAME_STATUS"
echo "PASS $TEST_NAME"
