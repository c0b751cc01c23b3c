#!/usr/bin/env bash
# The session's end is a close. SIGTERM (the desktop session ending),
# SIGHUP (the terminal gone) and SIGINT (Ctrl+C) save the choices made in
# the run, as the close box does, and the game ends with status 0, from
# wherever it stands: idle, the About window open, inside a running game's
# wait, in a game begun while a stopped one unwound, behind the pause box;
# a second signal right after the first does not cut the save short.
# Usage: session_end.sh GAME-BINARY

GAME=$1
source "$(dirname "$0")/lib.sh"

# end_by SIGNAL...: sends each signal in turn; the game must end by itself,
# with status 0 and nothing on its output.
end_by() {
    local signal
    for signal in "$@"; do kill -s "$signal" "$GAME_PID"; done
    wait_game_end 10
    [ "$GAME_STATUS" -eq 0 ] || fail "$* ended the game with status $GAME_STATUS"
    [ ! -s "$WORK/game.log" ] || fail "the game printed: $(cat "$WORK/game.log")"
}

# expect_saved KEY=VALUE...: the settings file holds these lines.
expect_saved() {
    [ -f "$INI" ] || fail "no settings file was written"
    local line
    for line in "$@"; do
        grep -q -x -F "$line" <(tr -d '\r' <"$INI") || fail "the settings file lacks $line:
$(cat "$INI")"
    done
}

# start_piece: a game begins and its first piece falls in column 3.
start_piece() {
    press F2
    wait_until 10 "the first piece in column 3" piece_alone_in 3
}

step "SIGTERM while the About window is open saves 7 colours"
start_game
press F7
press alt+Cyrillic_ha
wait_until 10 "the Help menu" menu_open
press Cyrillic_o
wait_box "О программе..."
end_by TERM
expect_saved Colors=7 Lang=0

step "SIGTERM while idle saves English, chosen in the Options menu"
start_game
choose_english
end_by TERM
expect_saved Colors=7 Lang=30

step "SIGHUP inside a running game's wait saves 6 colours"
start_game
press F6
start_piece
end_by HUP
expect_saved Colors=6 Lang=30

# nested_game: Stop and Start within one wait, so that the stopped game is
# still unwinding when the new one begins inside it: both keys come while
# the game is stopped (SIGSTOP), as a quick player's do on a busy machine,
# so that the game's next pump finds both waiting.
nested_game() {
    start_piece
    press Left
    wait_until 10 "the piece in column 2" piece_alone_in 2
    kill -STOP "$GAME_PID"
    # 5 ms apart: a release and a press at one X time are a key held down,
    # which the menu's shortcuts do not repeat.
    xdotool key --delay 5 F2 F2
    kill -CONT "$GAME_PID"
    wait_until 10 "the new game's piece in column 3" nested_or_box
    no_box_open || fail "the game-over box came up: the second F2 began no game inside the stopped one"
}
nested_or_box() { piece_alone_in 3 || some_box_open; }

step "SIGINT in a game begun while the stopped one unwound saves 5 colours"
start_game
press F5
nested_game
end_by INT
expect_saved Colors=5 Lang=30

step "two SIGTERMs behind the pause box save 7 colours once"
start_game
press F7
start_piece
press space
wait_box Stakari
end_by TERM TERM
expect_saved Colors=7 Lang=30
[ -z "$(find "$CONFIG_DIR" -name '*.tmp')" ] || fail "a temporary file was left: $(ls -a "$CONFIG_DIR")"
echo "PASS $TEST_NAME"
