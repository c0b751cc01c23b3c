#!/usr/bin/env bash
# How often the game commits a frame in a full-screen state it refuses, on a
# loaded CPU: sway (headless), the game and BURNERS programs that only spin
# (default 3) share one CPU, and sway is asked REQUESTS times (default 48),
# during games, to make the window full screen. A frame committed after the
# game has acknowledged the state and before sway has answered its request
# to leave it makes the state the window's own (KWin then moves the window
# to the corner); e2e.away_* fails on one. Counted in the game's protocol
# log as that test counts them. Run it as an ordinary user (sway refuses
# root), from a build with the end-to-end helpers.
#
# Usage: measure_refused_frames.sh GAME-BINARY WAYLAND-INPUT-HELPER [REQUESTS [BURNERS]]
# Prints "key value" lines: requests, requests_with_refused_frames.

GAME=${1:?usage: measure_refused_frames.sh GAME-BINARY WAYLAND-INPUT-HELPER [REQUESTS [BURNERS]]}
DESKTOP_HELPER=${2:?usage: measure_refused_frames.sh GAME-BINARY WAYLAND-INPUT-HELPER [REQUESTS [BURNERS]]}
REQUESTS=${3:-48}
BURNERS=${4:-3}
DESKTOP=sway
TEST_NAME=refused_frames
source "$(dirname "$0")/../tests/e2e/lib.sh"

# This shell and all it starts from now on, the burners too, on the last CPU.
cpu=$(($(nproc) - 1))
taskset -cp "$cpu" $$ >/dev/null || fail "taskset could not pin the measure to CPU $cpu"
for ((i = 0; i < BURNERS; i++)); do
    sh -c 'while :; do :; done' &
    OTHER_PIDS+=($!)
done

start_game
activate main
wait_until 10 "the keyboard on the game" has_keyboard main
place=$(main_place)
as_before() { [ "$(main_place)" = "$place" ]; }
asked=0 refused=0
while [ "$asked" -lt "$REQUESTS" ]; do
    press F2
    wl_drawing || fail "the new game draws nothing"
    # A few requests a game, well before its well is full.
    for ((i = 0; i < 6 && asked < REQUESTS; i++)); do
        from=$(mark)
        request fullscreen
        wait_until 10 "the window as before" as_before
        frames=$(wl_frames_in_refused_state "$from")
        integers "the frames in the refused state" "$frames"
        asked=$((asked + 1))
        [ "$frames" -eq 0 ] || refused=$((refused + 1))
    done
    box_shown || press F2
    wait_until 10 "the game-over box" box_shown
    answer_pause_box
    wait_until 10 "the keyboard on the game" has_keyboard main
done
echo "requests $asked"
echo "requests_with_refused_frames $refused"
press Escape
wait_game_end 10
