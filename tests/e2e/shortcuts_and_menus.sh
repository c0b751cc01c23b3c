#!/usr/bin/env bash
# The shortcut keys and the menus, typed as a player would: F2 starts and
# stops a game, the game-over box and the Records notice come and go, the
# Game and Help menus are walked with their Russian access keys and the
# arrow keys, and every open menu, modal box or window holds the falling
# piece until it is closed. After each box the keys reach the game again by
# themselves.
# Usage: shortcuts_and_menus.sh GAME-BINARY

GAME=$1
source "$(dirname "$0")/lib.sh"

# Both boxes of the game are titled with its name.
readonly GAME_OVER=Stakari PAUSE=Stakari ABOUT="О программе..."

start_game

step "the window losing the focus shows the pause box, also with no game running"
focus "$(xwininfo -root | awk '/Window id:/ { print $4 }')"
wait_box "$PAUSE"
answer_box Return
stays_false 0.5 some_box_open || fail "another box came up after the pause box was answered"

step "F2 starts a game; the piece is moved to column 2"
press F2
wait_until 10 "the first piece in column 3" piece_alone_in 3
press Left
wait_until 10 "the piece in column 2" piece_alone_in 2

step "F2 again stops it: the game-over box"
press F2
wait_box "$GAME_OVER"
answer_box Return
field_still 0.6 || fail "blocks still move after the game was stopped"
read_field
[ "${ROWS[2]}" -ge 90 ] || fail "the stopped game's piece did not stay on the playfield"

step "F3 shows the Records notice, whose title is a blank"
press F3
wait_box " "
answer_box Return

step "Alt+И opens the Game menu; Return on its first item, Start, begins a new game on a cleared well"
press alt+Cyrillic_i
wait_until 10 "the Game menu" menu_open
press Return
wait_until 10 "a new piece in column 3 and the old one gone" piece_alone_in 3

step "the Game menu opened during the fall holds the piece; Escape closes the menu alone and the fall goes on"
game_menu_holds_the_fall
game_running || fail "the Escape that closed the menu ended the program"

step "Game menu, Down to Pause, Return: the pause box holds the game"
press alt+Cyrillic_i
wait_until 10 "the Game menu" menu_open
press Down Return
wait_box "$PAUSE"
field_still 0.6 || fail "the piece went on falling behind the pause box"
answer_box Return
field_moving || fail "the game did not go on after the pause box"

step "Help menu by Alt+Х, About by its access key О: the About window holds the game"
press alt+Cyrillic_ha
wait_until 10 "the Help menu" menu_open
press Cyrillic_o
wait_box "$ABOUT"
field_still 0.6 || fail "the piece went on falling behind the About window"
answer_box space
field_moving || fail "the game did not go on after the About window"

step "F2 stops the game; Escape then ends the program"
press F2
wait_box "$GAME_OVER"
answer_box Return
no_box_open || fail "a box is still open after the game-over box"
press Escape
wait_game_end 10
[ "$GAME_STATUS" -eq 0 ] || fail "the game ended with status $GAME_STATUS"
echo "PASS $TEST_NAME"
