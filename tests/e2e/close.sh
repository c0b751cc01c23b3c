#!/usr/bin/env bash
# The desktop closes the main window while a game runs inside a key handler
# (Return on the focused Start button starts it, and the whole game runs in
# that handler): the program ends at once, with status 0 and no sanitizer
# report, and draws nothing after its window has gone, as its protocol log
# shows. The driver's close_main closes it as the desktop does (sway's kill,
# the close button of the title bar Qt draws on weston).
# Usage: close.sh DESKTOP GAME-BINARY [DESKTOP-HELPER]   (a Wayland desktop)

DESKTOP=$1
GAME=$2
DESKTOP_HELPER=${3:-}
TEST_NAME=close_$DESKTOP
source "$(dirname "$0")/lib.sh"

[ -n "${DESKTOP_WAYLAND:-}" ] || fail "close.sh reads the game's Wayland protocol log: $DESKTOP is no Wayland desktop"
start_game
toplevel=$(grep -oE 'get_toplevel\(new id xdg_toplevel@[0-9]+' "$LOG" | head -n 1 | grep -oE '[0-9]+$')
[ -n "$toplevel" ] || fail "no toplevel in the protocol log"

step "Tab to Start, Return: the game runs inside the key handler"
wait_until 10 "the keyboard on the game" has_keyboard main
press Tab Return
wait_until 10 "the first piece in column 3" piece_alone_in 3
wait_until 10 "a fall step or two inside the handler" wl_drawing

step "the desktop closes the window during that game: the program ends at once and draws no more"
close_main
wait_game_end 15
[ "$GAME_STATUS" -eq 0 ] || fail "the game ended with status $GAME_STATUS"
! grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$LOG" || fail "a sanitizer report"
gone=$(grep -nE "xdg_toplevel@$toplevel\.destroy\(\)" "$LOG" | head -n 1 | cut -d: -f1)
[ -n "$gone" ] || fail "the main window's toplevel was never destroyed"
! tail -n +"$gone" "$LOG" | grep -qE -- '-> wl_surface@[0-9]+\.(attach|commit)\(' ||
    fail "the program drew after its window had gone"
echo "PASS $TEST_NAME"
