#!/usr/bin/env bash
# The game natively on Wayland, under a headless weston: it names itself by
# the desktop entry's id, draws, keeps its fixed size, plays, beeps on the
# desktop's sound server, holds the game while a menu is open, and takes keys
# again after a box. Weston gives keyboard focus back to the main window only
# when its fade-out of the closed box is over (about a second): keys typed
# meanwhile reach no window, on any weston, whatever the program.
# Usage: weston.sh GAME-BINARY WESTON-INPUT-MODULE

GAME=$1
DESKTOP_HELPER=$2
DESKTOP=weston
source "$(dirname "$0")/lib.sh"

readonly APP_ID=io.github.stakari.Stakari
readonly WINDOW_WIDTH=338  # 5070 twips
# Well inside the Game menu's title, the first on the menu bar, in any font.
readonly GAME_MENU_FROM_FIELD=22

# The window's own reports in its protocol log: the numbers of the first
# request that matches, e.g. `reported set_min_size` gives "338 420".
reported() { grep -oE "$1\([0-9, ]+" "$LOG" | head -n 1 | tr -dc '0-9 \n' | tr -s ' ' | sed 's/^ //'; }

start_sound_server
start_game

step "the window carries the desktop entry's id"
grep -q "set_app_id(\"$APP_ID\")" "$LOG" ||
    fail "app id $(grep -o 'set_app_id([^)]*)' "$LOG" | head -n 1), not $APP_ID"

step "it keeps its fixed size: the designed width, a menu bar and the client area high"
# The menu bar's height is the fonts', so it is taken from the size the
# window asks for, and checked below where the Game menu drops from it.
read -r min_width min_height <<<"$(reported set_min_size)"
integers "the size the window asks for" "$min_width" "$min_height"
[ "$(reported set_max_size)" = "$min_width $min_height" ] ||
    fail "the size limits differ: set_min_size($min_width, $min_height), set_max_size($(reported set_max_size))"
[ "$min_width" = "$WINDOW_WIDTH" ] || fail "the window is $min_width px wide, not $WINDOW_WIDTH"
menu_bar=$((min_height - CLIENT_HEIGHT))
{ [ "$menu_bar" -ge 10 ] && [ "$menu_bar" -le 60 ]; } ||
    fail "a window ${min_width}x$min_height has no room for a menu bar above the ${CLIENT_HEIGHT}px client area"

step "F2 starts a game; Left moves the piece to column 2"
press F2
wait_until 10 "the first piece in column 3" piece_alone_in 3
press Left
wait_until 10 "the piece in column 2" piece_alone_in 2

step "Up cycles the piece's colours and beeps through the sound server"
press Up
wait_until 10 "the beep on the sound server" sound_played

step "the Game menu clicked open holds the piece; a click on its title closes it and the fall goes on"
popups=$(log_count 'get_popup(') closed=$(log_count 'xdg_popup@[0-9]*\.destroy()')
click $((FIELD_X + GAME_MENU_FROM_FIELD)) $((FIELD_Y - menu_bar / 2))
wait_until 10 "the Game menu" more_in_log 'get_popup(' "$popups"
# The menu hangs from the menu bar's bottom edge, which lies below the title
# bar Qt draws (its frame: the window's geometry less the size asked for, a
# side border below) as far as the size asked for leaves for the menu bar.
read -r _ _ frame_width frame_height <<<"$(reported set_window_geometry)"
read -r _ anchor_y _ <<<"$(reported set_anchor_rect)"
integers "the window's geometry and the menu's anchor" "$frame_width" "$frame_height" "$anchor_y"
border=$(((frame_width - min_width) / 2))
title_bar=$((frame_height - min_height - border))
[ "$((anchor_y - title_bar))" -eq "$menu_bar" ] ||
    fail "the Game menu drops from ${anchor_y}px, $((anchor_y - title_bar))px below the title bar, not from the ${menu_bar}px menu bar's bottom"
field_still 0.6 || fail "the piece went on falling behind the open menu"
click $((FIELD_X + GAME_MENU_FROM_FIELD)) $((FIELD_Y - menu_bar / 2))
wait_until 10 "the menu to close" more_in_log 'xdg_popup@[0-9]*\.destroy()' "$closed"
field_moving || fail "the game did not go on after the menu"

step "Space: the pause box holds the game"
press space
wait_until 10 "the pause box" grep -q 'set_parent(' "$LOG"
field_still 0.6 || fail "the piece went on falling behind the pause box"

step "Return answers it; once the keyboard is back, F2 stops the game and Right moves a new game's piece"
before=$(wl_log_lines)
press Return
wait_until 10 "the keyboard back on the main window" wl_keyboard_back_since "$before"
boxes=$(log_count 'set_parent(')
press F2
wait_until 10 "the game-over box" more_in_log 'set_parent(' "$boxes"
wait_until 10 "the keyboard on the game-over box" wl_box_has_keyboard
before=$(wl_log_lines)
press Return
wait_until 10 "the keyboard back on the main window" wl_keyboard_back_since "$before"
press F2
wait_until 10 "a new first piece in column 3" piece_alone_in 3
press Right
wait_until 10 "the piece in column 4" piece_alone_in 4
field_moving || fail "the game did not go on after the pause box"

step "Escape ends the program, which wrote nothing but its protocol log"
press Escape
wait_game_end 10
[ "$GAME_STATUS" -eq 0 ] || fail "the game ended with status $GAME_STATUS"
others=$(grep -v -E '^\[ *[0-9]+\.[0-9]+\] ' "$LOG" || true)
[ -z "$others" ] || fail "the game wrote on its terminal: $others"
echo "PASS $TEST_NAME"
