#!/usr/bin/env bash
# The player away from the game's window, on any desktop (its driver in
# tests/e2e/desktops/): another window takes the keyboard during a game, and
# the game is held with no box to take the keyboard back until its window is
# active again, which shows the pause box; the same when the player leaves
# while a pause box is open and comes back to answer it; minimising during a
# game puts nothing on the desktop and holds the game, restoring shows the
# box; full-screen and maximise requests leave the window at its size and
# place, playing, with no frame drawn in the refused state. Each part runs
# where the desktop has it (the driver's DESKTOP_CAN), in a new game, so that
# no game fills its well during a check.
# Usage: away.sh DESKTOP GAME-BINARY [DESKTOP-HELPER]

DESKTOP=$1
GAME=$2
DESKTOP_HELPER=${3:-}
TEST_NAME=away_$DESKTOP
source "$(dirname "$0")/lib.sh"

can() { [[ " $DESKTOP_CAN " == *" $1 "* ]]; }
keyboard_left() { ! has_keyboard main; }
asked_activation_since() { [ -n "${DESKTOP_WAYLAND:-}" ] && in_log_since "$1" '-> xdg_activation_v1@[0-9]*\.activate('; }

# answer_pause_box: the player goes to the pause box and presses Return; the box
# closes and the main window has the keyboard again.
answer_pause_box() {
    activate box
    wait_until 10 "the box to have the keyboard" has_keyboard box
    press Return
    wait_until 10 "the box to close" no_box
}
back_on_game() {
    activate main
    wait_until 10 "the pause box" box_shown
    answer_pause_box
    wait_until 10 "the keyboard on the game" has_keyboard main
    field_moving || fail "the game did not go on once its window was active"
}
# new_game: a new game with its first piece falling in column 3 (on
# Wayland: drawing, as a compositor's picture may lag the game by seconds,
# through which the game would play on and fill its well); a game under way
# is stopped first (F2), its game-over box answered. A game that
# has ended on its own has its game-over box up already: F2 then reaches the
# box, which is answered all the same.
GAME_ON=
new_game() {
    if [ -n "$GAME_ON" ]; then
        box_shown || press F2
        wait_until 10 "the game-over box" box_shown
        answer_pause_box
        wait_until 10 "the keyboard on the game" has_keyboard main
    fi
    press F2
    GAME_ON=1
    if [ -n "${DESKTOP_WAYLAND:-}" ]; then wl_drawing || fail "the new game draws nothing"
    else wait_until 10 "the first piece in column 3" piece_alone_in 3
    fi
}
# now: the seconds since the epoch, as a decimal.
now() { echo "${EPOCHREALTIME/,/.}"; }

# go_away WHERE: the player goes to another window (other) or minimises the
# game's (minimise); the piece's place and the moments before and after are
# noted for held_since_away and piece_near.
go_away() {
    MARK=$(mark)
    MARK_TIME=$(now)
    if [ -z "${DESKTOP_WAYLAND:-}" ]; then
        read_field
        MARK_TOP=${TOP[3]}
    fi
    if [ "$1" = minimise ]; then minimise; else activate other; fi
    wait_until 10 "the keyboard to leave the game" keyboard_left
    LEFT_TIME=$(now)
}
# held_since_away: the game drew no frame while it was away (from its
# protocol log, on Wayland); on X11, which has no such log, the piece is
# where it was, but for the fall from the note to the keyboard's leaving.
held_since_away() {
    if [ -n "${DESKTOP_WAYLAND:-}" ]; then wl_held_since "$MARK"
    else piece_near
    fi
}
# piece_near [SHOWN-AGAIN]: the well, where no box nor its shadow covers it,
# shows the piece in column 3 where it was at the note (MARK_TOP), or as far
# below as the game falls while its window is shown (a cell, 33 px, in 0.5 s,
# and a cell for the step under way): from the note to the keyboard's
# leaving, and from the moment SHOWN-AGAIN (a time from now) to this read.
# Nothing else is in the well: a game played on would have moved the piece
# further or landed it (a box over the well covers at most its middle).
piece_near() {
    local limit column
    mask_boxes
    read_field
    MASK=
    limit=$(awk -v a="$MARK_TIME" -v b="$LEFT_TIME" -v c="${1:-0}" -v d="$(now)" \
        'BEGIN { printf "%d", (b - a + (c ? d - c : 0)) / 0.5 * 33.4 + 34 }')
    integers "the fall allowed and the piece's row before" "$limit" "$MARK_TOP"
    for column in 1 2 4 5 6; do
        [ "${ROWS[column]}" -eq 0 ] || fail "column $column holds blocks: the game played on while away"
    done
    # A piece the box hides shows nothing; the one a played game landed shows below it.
    [ "${ROWS[3]}" -eq 0 ] || { [ "${TOP[3]}" -ge "$MARK_TOP" ] && [ "${LAST[3]}" -lt $((MARK_TOP + 100 + limit)) ]; } ||
        fail "column 3 shows blocks from row ${TOP[3]} to ${LAST[3]}; the piece was at row $MARK_TOP and could fall $limit px while shown"
}

open_other
start_game
activate main
wait_until 10 "the keyboard on the game" has_keyboard main

step "another window takes the keyboard during a game: no box takes it back, and the game is held"
new_game
go_away other
wait_until 10 "the keyboard on the other window" has_keyboard other
stays_false 1.5 box_shown || fail "a box came up while the player was in another window"
has_keyboard other || fail "the game took the keyboard back"
held_since_away
! asked_activation_since "$MARK" || fail "the game asked the desktop to activate its window"

step "back on the game's window: the pause box; after OK the game goes on"
back_on_game

if can away_in_box; then
    step "away while the pause box is open; back, OK, then away again: the game is held"
    new_game
    press space
    wait_until 10 "the pause box" box_shown
    activate other
    wait_until 10 "the keyboard on the other window" has_keyboard other
    answer_pause_box
    go_away other
    wait_until 10 "the keyboard on the other window" has_keyboard other
    stays_false 4 box_shown || fail "a box came up while the player was away"
    held_since_away

    step "back on the game's window: one pause box; after OK the game goes on"
    activate main
    wait_until 10 "the pause box" box_shown
    [ "$(box_count)" -eq 1 ] || fail "more than one box is open"
    answer_pause_box
    wait_until 10 "the keyboard on the game" has_keyboard main
    field_moving || fail "the game did not go on once its window was active"
fi

if can minimise; then
    step "minimised during a game: nothing on the desktop, the game is held; restored: the pause box"
    new_game
    go_away minimise
    stays_false 6 box_shown || fail "a box came up on the desktop while the window was minimised"
    # Minimised, its window shows nothing on X11: the well is read once restored.
    [ -z "${DESKTOP_WAYLAND:-}" ] || wl_held_since "$MARK"
    restoring=$(now)
    restore
    wait_until 10 "the pause box" box_shown
    # A played minimise of six seconds would have landed the piece. (A
    # compositor's picture may lag the game's frames by seconds: on Wayland
    # the frames alone judge.)
    [ -n "${DESKTOP_WAYLAND:-}" ] || piece_near "$restoring"
    answer_pause_box
    wait_until 10 "the keyboard on the game" has_keyboard main
    field_moving || fail "the game did not go on after the window was restored"
fi

if can fullscreen || can maximise; then
    step "full-screen and maximise requests leave the window at its size and place, playing"
    new_game
    place=$(main_place)
    for request in fullscreen maximise; do
        can "$request" || continue
        from=$(mark)
        request "$request"
        as_before() { [ "$(main_place)" = "$place" ]; }
        wait_until 10 "the window as before after the $request request" as_before
        if [ -n "${DESKTOP_WAYLAND:-}" ]; then
            frames=$(wl_frames_in_refused_state "$from")
            [ "$frames" -eq 0 ] || fail "the game drew $frames frames in the $request state it refused"
        fi
    done
    game_running || fail "the game ended after the requests"
    field_moving || fail "the game did not go on after the requests"
fi

step "Escape, in a new game, ends the program normally"
# The player goes back to the game's window only when it has not the keyboard.
box_shown || has_keyboard main || { activate main && wait_until 10 "the keyboard on the game" has_keyboard main; }
new_game
press Escape
wait_game_end 10
[ "$GAME_STATUS" -eq 0 ] || fail "the game ended with status $GAME_STATUS"
echo "PASS $TEST_NAME"
