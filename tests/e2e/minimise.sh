#!/usr/bin/env bash
# Minimised while its pause box is open, another program's window on the
# desktop: restored as a taskbar does it, the main window comes back with
# its box; where the desktop may bring back the box alone (openbox did now
# and then: DESKTOP_CAN's restore_box), the main window comes back with it.
# After OK on the box the game goes on in the main window.
# Usage: minimise.sh DESKTOP GAME-BINARY [DESKTOP-HELPER]

DESKTOP=$1
GAME=$2
DESKTOP_HELPER=${3:-}
TEST_NAME=minimise_$DESKTOP
source "$(dirname "$0")/lib.sh"

can minimise || fail "$DESKTOP's driver cannot minimise"
open_other
start_game
activate main
wait_until 10 "the keyboard on the game" has_keyboard main

for restored in main box; do
    [ "$restored" = main ] || can restore_box || continue
    step "the pause box open, the main window minimised; the desktop restores the $restored window: both come back"
    press F2
    wait_until 10 "a first piece in column 3" piece_alone_in 3
    press space
    wait_until 10 "the pause box" box_shown
    minimise
    wait_until 10 "the main window to be minimised" eval '! shown main'
    wait_until 10 "the box to go with it" no_box
    restore "$restored"
    wait_until 10 "the box back on the screen" box_shown
    wait_until 10 "the main window back on the screen" shown main
    answer_pause_box
    wait_until 10 "the keyboard on the game" has_keyboard main
    shown main || fail "the main window went away after OK on the box"
    field_moving || fail "the game did not go on after OK on the box"
    step "the game stopped with F2, its game-over box answered"
    press F2
    wait_until 10 "the game-over box" box_shown
    answer_pause_box
    wait_until 10 "the keyboard on the game" has_keyboard main
done

press Escape
wait_game_end 10
[ "$GAME_STATUS" -eq 0 ] || fail "the game ended with status $GAME_STATUS"
echo "PASS $TEST_NAME"
