#!/usr/bin/env bash
# The window opens centred. A click on the Start label brings the first piece
# in at the top of the third column; the arrow keys move it and cycle its
# colours; Escape during the game ends the program at once, with status 0,
# and writes no settings file.
# Usage: start_move_escape.sh GAME-BINARY

GAME=$1
source "$(dirname "$0")/lib.sh"

start_game
step "without a window manager the window opens centred, having no frame"
expect_centred "$MAIN_WID" "the main window"

step "before the first game the well is empty"
field_empty || fail "blocks in the well before any game"

step "a click on the Start label starts a game"
# shellcheck disable=SC2086  # the centre is two words, x and y
click_client $START_LABEL_CENTRE
wait_until 10 "the first piece in column 3" piece_alone_in 3
[ "${TOP[3]}" -lt 133 ] || fail "the first piece came in at y=${TOP[3]}, not at the top of the well"

step "Up cycles the colours: the bottom one wraps to the top"
read -r top middle bottom < <(piece_colours 3)
[ -n "$bottom" ] || fail "could not read the piece's colours"
step "  colours $top $middle $bottom"
press Up
piece_cycled() { piece_alone_in 3 && [ "$(piece_colours 3)" = "$bottom $top $middle" ]; }
wait_until 10 "the colours $top $middle $bottom to become $bottom $top $middle" piece_cycled

step "Left moves the piece into column 2"
press Left
wait_until 10 "the piece in column 2" piece_alone_in 2

step "Right twice moves it on into column 4"
press Right Right
wait_until 10 "the piece in column 4" piece_alone_in 4

step "Escape ends the program at once"
press Escape
wait_game_end 10
[ "$GAME_STATUS" -eq 0 ] || fail "the game ended with status $GAME_STATUS"
written=$(find "$WORK" -iname '*stakari.ini*')
[ -z "$written" ] || fail "Escape wrote settings: $written"
echo "PASS $TEST_NAME"
