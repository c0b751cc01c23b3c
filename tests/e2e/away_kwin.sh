#!/usr/bin/env bash
# The game on KWin (its virtual back end), away from its window: another
# window takes the keyboard during a game, and the piece stays put with no
# box to take it back until the game's window is active again, which shows
# the pause box; the same when the player leaves while a pause box is open
# and comes back to answer it; minimising during a game puts nothing on the
# desktop and the piece stays put, restoring shows the box; full-screen and
# maximise commands leave the window as it was. Checked in KWin's own list of
# windows (through its scripts), the game's protocol log and KWin's
# screenshots of the playfield.
# Usage: away_kwin.sh GAME-BINARY WAYLAND-INPUT-CLIENT

GAME=$1
WAYLAND_INPUT=$2
SESSION=kwin
source "$(dirname "$0")/lib.sh"

LOG=$WORK/game.log
OTHER_PID=

# kwin_run JS: runs JS as a KWin script; what it hands to out() comes on
# standard output, a line each.
kwin_run() {
    # Named by the time: it runs in command substitutions, where no counter counts.
    local name=stakari-${EPOCHREALTIME/./} id
    local file=$WORK/$name.js
    printf 'function out(text) { print("@%s " + text); }\n%s\nout("done");\n' "$name" "$1" >"$file"
    id=$(dbus-send --session --print-reply=literal --dest=org.kde.KWin /Scripting \
        org.kde.kwin.Scripting.loadScript "string:$file" "string:$name" | awk '{ print $2 }')
    dbus-send --session --print-reply --dest=org.kde.KWin "/$id" org.kde.kwin.Script.run >/dev/null ||
        fail "KWin did not run its script"
    wait_until 10 "KWin's script" grep -q "js: @$name done" "$WORK/kwin.log"
    dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.unloadScript \
        "string:$name" >/dev/null
    sed -n "s/^js: @$name //p" "$WORK/kwin.log" | grep -v '^done$' || true
}

# The windows of a program: "main" (not a transient) or "box" (a transient),
# as the JS condition that picks them in a client c.
pick() {
    case $1 in
    main) echo "c.pid == $GAME_PID && !c.transient" ;;
    box) echo "c.pid == $GAME_PID && c.transient" ;;
    other) echo "c.pid == $OTHER_PID" ;;
    esac
}
# on WHICH JS: runs JS with c the window(s) picked.
on() { kwin_run "workspace.clientList().forEach(function (c) { if ($(pick "$1")) { $2 } });"; }
count_of() { on "$1" 'out(1);' | wc -l; }
active() { [ "$(on "$1" 'if (c.active) out(1);')" = 1 ]; }
box_open() { [ "$(count_of box)" -ge 1 ]; }
no_box() { [ "$(count_of box)" -eq 0 ]; }
activate() { on "$1" 'workspace.activeClient = c;' >/dev/null; }
# The main window's state and frame: full screen, maximised, x, y, width, height.
main_state() { on main 'out([c.fullScreen ? 1 : 0, c.maximizeMode, c.frameGeometry.x, c.frameGeometry.y, c.frameGeometry.width, c.frameGeometry.height].join(" "));'; }
activations() { grep -c -- '-> xdg_activation_v1@[0-9]*\.activate(' "$LOG" || true; }
answer_on_kwin() {
    activate box
    wait_until 10 "the box to have the keyboard" active box
    press Return
    wait_until 10 "the box to close" no_box
}

start_game
[ "$(count_of main)" -eq 1 ] || fail "KWin lists no main window of the game"

step "F2 starts a game"
press F2
wait_until 10 "the first piece in column 3" piece_alone_in 3

step "another window takes the keyboard: no box takes it back, and the piece stays put"
activated=$(activations)
env -u WAYLAND_DEBUG "${PRIVATE_ENV[@]}" weston-flower >"$WORK/other.log" 2>&1 &
OTHER_PID=$!
OTHER_PIDS+=("$OTHER_PID")
other_open() { [ "$(count_of other)" -ge 1 ]; }
wait_until 10 "the other window" other_open
activate other
wait_until 10 "the other window to have the keyboard" active other
stays_false 1.5 box_open || fail "a box came up while the player was in another window"
active other || fail "the game took the keyboard back"
field_still 0.6 || fail "the game went on while its window was not active"
[ "$(activations)" -eq "$activated" ] || fail "the game asked KWin to activate its window"

step "back on the game's window: the pause box; after OK the game goes on"
activate main
wait_until 10 "the pause box" box_open
answer_on_kwin
wait_until 10 "the keyboard on the game" active main
field_moving || fail "the game did not go on once its window was active"

step "away while the pause box is open; back, OK, then away again: the piece stays put"
press space
wait_until 10 "the pause box" box_open
activate other
wait_until 10 "the other window to have the keyboard" active other
answer_on_kwin
activate other
wait_until 10 "the other window to have the keyboard" active other
field_still 4 || fail "the game went on while its window was not active"
no_box || fail "a box came up while the player was away"

step "back on the game's window: one pause box; after OK the game goes on"
activate main
wait_until 10 "the pause box again" box_open
[ "$(count_of box)" -eq 1 ] || fail "more than one box is open"
answer_on_kwin
wait_until 10 "the keyboard on the game" active main
field_moving || fail "the game did not go on once its window was active"

step "minimised during a game: nothing on the desktop, the piece stays put; restored: the pause box"
read_field
top_before=${TOP[3]}
column=3
if [ "$top_before" -lt 0 ]; then
    for column in 1 2 4 5 6; do [ "${TOP[column]}" -lt 0 ] || break; done
    top_before=${TOP[column]}
fi
on main 'c.minimized = true;' >/dev/null
stays_false 6 box_open || fail "a box came up on the desktop while the window was minimised"
on main 'c.minimized = false; workspace.activeClient = c;' >/dev/null
wait_until 10 "the pause box" box_open
read_field
# As under openbox: 45 px are less than the fall of the six seconds minimised.
[ $((TOP[column] - top_before)) -le 45 ] ||
    fail "the piece fell from row $top_before to row ${TOP[column]} while the window was minimised"
answer_on_kwin
field_moving || fail "the game did not go on after the window was restored"

step "full-screen and maximise commands, in a new game, leave the window at its size and place, playing"
press F2
wait_until 10 "the game-over box" box_open
answer_on_kwin
press F2
wait_until 10 "a new first piece in column 3" piece_alone_in 3
state=$(main_state)
as_before() { [ "$(main_state)" = "$state" ]; }
on main 'c.fullScreen = true;' >/dev/null
wait_until 10 "the request to be answered" grep -q 'xdg_toplevel@[0-9]*\.unset_fullscreen()' "$LOG"
wait_until 10 "the window as before" as_before
on main 'c.setMaximize(true, true);' >/dev/null
sleep 1  # KWin acts on the command first
wait_until 10 "the window as before" as_before
field_moving || fail "the game did not go on after the commands"

step "Escape ends the program normally: the connection held"
activate main
wait_until 10 "the keyboard on the game" active main
press Escape
wait_game_end 10
[ "$GAME_STATUS" -eq 0 ] || fail "the game ended with status $GAME_STATUS"
echo "PASS $TEST_NAME"
