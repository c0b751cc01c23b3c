#!/usr/bin/env bash
# The game natively on Wayland, under a headless weston: it names itself by
# the desktop entry's id, draws, keeps its fixed size, plays, beeps on the
# desktop's sound server, holds the game while a menu is open, and takes keys
# again after a box. Weston gives keyboard focus back to the main window only
# when its fade-out of the closed box is over (about a second): keys typed
# meanwhile reach no window, on any weston, whatever the program.
# Usage: wayland.sh GAME-BINARY WESTON-INPUT-MODULE

GAME=$1
WESTON_INPUT_MODULE=$2
SESSION=wayland
source "$(dirname "$0")/lib.sh"

readonly APP_ID=io.github.stakari.Stakari
readonly WINDOW_SIZE="338, 420"  # 5070 twips wide, a menu bar and 6015 twips high
# The Game menu's title on the menu bar, from the playfield's top left.
readonly GAME_MENU_FROM_FIELD=22 MENU_BAR_ABOVE_FIELD=10
LOG=$WORK/game.log

start_sound_server
start_game

step "the window carries the desktop entry's id"
grep -q "set_app_id(\"$APP_ID\")" "$LOG" ||
    fail "app id $(grep -o 'set_app_id([^)]*)' "$LOG" | head -n 1), not $APP_ID"

step "it keeps its fixed size"
sizes=$(grep -oE 'set_(min|max)_size\([0-9]+, [0-9]+\)' "$LOG" | head -n 2)
[ "$sizes" = "set_min_size($WINDOW_SIZE)
set_max_size($WINDOW_SIZE)" ] || fail "the main window's size limits: $sizes"

step "F2 starts a game; Left moves the piece to column 2"
press F2
wait_until 10 "the first piece in column 3" piece_alone_in 3
press Left
wait_until 10 "the piece in column 2" piece_alone_in 2

step "Up cycles the piece's colours and beeps through the sound server"
press Up
wait_until 10 "the beep on the sound server" sound_played

step "the Game menu clicked open holds the piece; a click on its title closes it and the fall goes on"
# log_count PATTERN: the protocol log's lines that match.
log_count() { grep -c -- "$1" "$LOG" || true; }
more_in_log() { [ "$(log_count "$1")" -gt "$2" ]; }
popups=$(log_count 'get_popup(') closed=$(log_count 'xdg_popup@[0-9]*\.destroy()')
wl_click $((FIELD_X + GAME_MENU_FROM_FIELD)) $((FIELD_Y - MENU_BAR_ABOVE_FIELD))
wait_until 10 "the Game menu" more_in_log 'get_popup(' "$popups"
field_still 0.6 || fail "the piece went on falling behind the open menu"
wl_click $((FIELD_X + GAME_MENU_FROM_FIELD)) $((FIELD_Y - MENU_BAR_ABOVE_FIELD))
wait_until 10 "the menu to close" more_in_log 'xdg_popup@[0-9]*\.destroy()' "$closed"
field_moving || fail "the game did not go on after the menu"

step "Space: the pause box holds the game"
press space
wait_until 10 "the pause box" grep -q 'set_parent(' "$LOG"
field_still 0.6 || fail "the piece went on falling behind the pause box"

step "Return answers it; once the keyboard is back, Right moves the piece again"
before=$(wl_log_lines)
press Return
wait_until 10 "the keyboard back on the main window" wl_keyboard_back_since "$before"
press Right
wait_until 10 "the piece in column 3" piece_alone_in 3
field_moving || fail "the game did not go on after the pause box"

step "Escape ends the program, which wrote nothing but its protocol log"
press Escape
wait_game_end 10
[ "$GAME_STATUS" -eq 0 ] || fail "the game ended with status $GAME_STATUS"
others=$(grep -v -E '^\[ *[0-9]+\.[0-9]+\] ' "$LOG" || true)
[ -z "$others" ] || fail "the game wrote on its terminal: $others"
echo "PASS $TEST_NAME"
