#!/usr/bin/env bash
# Under openbox with another program's window on the desktop, the main
# window minimised while its pause box is open: restored as a taskbar does it
# (_NET_ACTIVE_WINDOW), it comes back with its box; and when the desktop
# brings back the box alone (as openbox did now and then), the main window
# comes back with it. After OK on the box the main window is on the screen
# and the game goes on there.
# Usage: restore_with_box_openbox.sh GAME-BINARY

GAME=$1
DESKTOP=openbox
source "$(dirname "$0")/lib.sh"

command -v xmessage >/dev/null || fail "xmessage not found: apt-get install x11-utils"
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
main_viewable() { viewable "$MAIN_WID"; }
main_hidden() { ! main_viewable; }

env "${PRIVATE_ENV[@]}" xmessage -geometry +0+0 "another program" >/dev/null 2>&1 &
OTHER_PIDS+=($!)
other_window() { OTHER=$(xdotool search --onlyvisible --class Xmessage 2>/dev/null | head -n 1) && [ -n "$OTHER" ]; }
wait_until 30 "the other window" other_window
start_game

for restored in main box; do
    step "the pause box open, the main window minimised; the desktop restores the $restored window: both come back"
    press F2
    wait_until 10 "a first piece in column 3" piece_alone_in 3
    press space
    wait_box Stakari
    xdotool windowminimize --sync "$MAIN_WID"
    wait_until 10 "the main window to be minimised" main_hidden
    wait_until 10 "the box to go with it" window_gone "$BOX"
    sleep 1  # the desktop settles, as a player's would before they restore
    if [ "$restored" = main ]; then
        xdotool windowactivate "$MAIN_WID" 2>/dev/null || true
    else
        xdotool windowactivate "$BOX" 2>/dev/null || true
    fi
    wait_until 10 "the box back on the screen" viewable "$BOX"
    wait_until 10 "the main window back on the screen" main_viewable
    answer_box Return
    main_viewable || fail "the main window went away after OK on the box"
    field_moving || fail "the game did not go on after OK on the box"
    step "the game stopped with F2, its game-over box answered"
    press F2
    wait_box Stakari
    answer_box Return
done

press Escape
wait_game_end 10
[ "$GAME_STATUS" -eq 0 ] || fail "the game ended with status $GAME_STATUS"
echo "PASS $TEST_NAME"
