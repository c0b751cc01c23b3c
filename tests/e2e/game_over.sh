#!/usr/bin/env bash
# The game-over box answered by a click after the player has gone to the
# main window, on any desktop (its driver in tests/e2e/desktops/): while the
# box is open the player clicks the main window (mutter then gives it the
# keyboard, where Return does nothing; other desktops keep it on the box),
# then clicks OK in the box. The box closes and no pause box follows, since
# no game runs; the main window has the keyboard again.
# Usage: game_over.sh DESKTOP GAME-BINARY [DESKTOP-HELPER]

DESKTOP=$1
GAME=$2
DESKTOP_HELPER=${3:-}
TEST_NAME=game_over_$DESKTOP
source "$(dirname "$0")/lib.sh"

# The box's frame, read the same twice: drawn in its place.
BOX_SEEN=
box_settled() {
    local rect
    rect=$(box_rects | head -n 1)
    [ -n "$rect" ] && [ "$rect" = "$BOX_SEEN" ] && return 0
    BOX_SEEN=$rect
    return 1
}

# opened_since MARK: the game opened a box since MARK (seen where the game has
# a protocol log; elsewhere a box in the place of one that closed shows as
# the box that stays).
opened_since() { [ -n "${DESKTOP_WAYLAND:-}" ] && in_log_since "$1" 'set_parent(xdg_toplevel'; }
answered() { no_box || opened_since "$1"; }

start_game
wait_until 10 "the keyboard on the game" has_keyboard main

step "a game, stopped: the game-over box"
press F2
field_moving || fail "the game does not play"
press F2
wait_until 10 "the game-over box" box_shown
wait_until 10 "the box to have the keyboard" has_keyboard box

step "the player clicks the main window, presses Return there, then clicks OK in the box"
activate main
wait_until 10 "the desktop to give the keyboard to a window of the game" eval 'has_keyboard main || has_keyboard box'
if has_keyboard main; then
    press Return
    stays_false 1 no_box || fail "Return on the main window closed the box"
fi
wait_until 10 "the box drawn in its place" box_settled
read -r ok_x ok_y <<<"$(box_ok_point)"
integers "the OK button's point" "$ok_x" "$ok_y"
from=$(mark)
click "$ok_x" "$ok_y"
wait_until 10 "the box to close" answered "$from"
! opened_since "$from" || fail "a box came up as the game-over box closed, with no game running"

step "no pause box comes, and the main window has the keyboard"
stays_false 2 box_shown || fail "a box came up after the game-over box, with no game running"
wait_until 10 "the keyboard on the game" has_keyboard main
game_running || fail "the game ended"

step "Escape ends the program normally"
press Escape
wait_game_end 10
[ "$GAME_STATUS" -eq 0 ] || fail "the game ended with status $GAME_STATUS"
echo "PASS $TEST_NAME"
