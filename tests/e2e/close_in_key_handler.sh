#!/usr/bin/env bash
# The desktop closes the main window while a game runs inside a key handler
# (Return on the focused Start button starts it, and the whole game runs in
# that handler): the program ends at once, with status 0 and no sanitizer
# report, and draws nothing after its window has gone. On sway the
# compositor sends the close (swaymsg kill); on weston the player clicks the
# close button of the title bar Qt draws there. Read in the game's protocol log.
# Usage: close_in_key_handler.sh sway|weston GAME-BINARY INPUT-HELPER

case $1 in
sway) SESSION=sway WAYLAND_INPUT=$3 ;;
weston) SESSION=wayland WESTON_INPUT_MODULE=$3 ;;
*) echo "usage: close_in_key_handler.sh sway|weston GAME-BINARY INPUT-HELPER" >&2 && exit 2 ;;
esac
GAME=$2
TEST_SUFFIX=_$1
source "$(dirname "$0")/lib.sh"

LOG=$WORK/game.log
readonly TITLE_BAR=30 BORDER=3 TAB=15  # Qt's own title bar and frame on weston; Tab's evdev code

start_game
toplevel=$(grep -oE 'get_toplevel\(new id xdg_toplevel@[0-9]+' "$LOG" | head -n 1 | grep -oE '[0-9]+$')
[ -n "$toplevel" ] || fail "no toplevel in the protocol log"

step "Tab to Start, Return: the game runs inside the key handler"
wait_until 10 "the keyboard on the game" grep -q 'wl_keyboard@[0-9]*\.enter(' "$LOG"
echo "key $TAB" >"$INPUT_FIFO"
press Return
wait_until 10 "the first piece in column 3" piece_alone_in 3
sleep 1  # a fall step or two inside the handler

step "the desktop closes the window during that game: the program ends at once and draws no more"
if [ "$1" = sway ]; then
    swaymsg "[pid=$GAME_PID] kill" >/dev/null
else
    read -r WIDTH HEIGHT <<<"$(grep -oE 'set_min_size\([0-9]+, [0-9]+\)' "$LOG" | head -n 1 | tr -dc '0-9 ')"
    MENU_BAR=$((HEIGHT - CLIENT_HEIGHT))
    wl_click $((FIELD_X - BORDER + WIDTH + 2 * BORDER - 15)) $((FIELD_Y - MENU_BAR - TITLE_BAR / 2))
fi
wait_game_end 15
[ "$GAME_STATUS" -eq 0 ] || fail "the game ended with status $GAME_STATUS"
! grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$LOG" || fail "a sanitizer report"
gone=$(grep -nE "xdg_toplevel@$toplevel\.destroy\(\)" "$LOG" | head -n 1 | cut -d: -f1)
[ -n "$gone" ] || fail "the main window's toplevel was never destroyed"
! tail -n +"$gone" "$LOG" | grep -qE -- '-> wl_surface@[0-9]+\.(attach|commit)\(' ||
    fail "the program drew after its window had gone"
echo "PASS $TEST_NAME$TEST_SUFFIX"
