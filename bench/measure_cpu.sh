#!/usr/bin/env bash
# CPU time over wall time of the real game while games run with no input, on
# a private X server (Xvfb, no window manager).
#
# Starts the game with private home and settings folders, gives its window
# the X focus and presses F2 as a person would, checks that the playfield
# changes (a piece falls), then reads the process's user + system time from
# /proc/PID/stat at the start and at the end of the measured span. Nothing is
# typed during a span; it ends when the game-over box opens (a game left
# alone ends after nine to fifteen seconds) or after SECONDS. Then the box is
# answered and the next game started, outside the measured spans, until the
# spans add up to SECONDS. The game is killed at the end.
#
# Usage: measure_cpu.sh GAME-BINARY [SECONDS]   (default 20)
# Prints "key value" lines: per game game_N_cpu_ticks, game_N_wall_s and
# game_N_ended_by (time or game-over); then cpu_ticks,
# clock_ticks_per_second, wall_seconds, cpu_over_wall.

WORK_PREFIX=stakari-cpu
source "$(dirname "$0")/lib.sh"

GAME=${1:?usage: measure_cpu.sh GAME-BINARY [SECONDS]}
SPAN=${2:-20}
[ -x "$GAME" ] || die "no game binary at $GAME"
need_tools Xvfb xdotool import md5sum getconf

elapsed_since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.6f", b - a }'; }
at_least() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }
other_window() { game_windows | grep -vx "$MAIN_WID" | head -n 1; }
no_other_window() { [ -z "$(other_window)" ]; }

start_xvfb
launch_game "$GAME"
wait_until 20 "the main window" main_window_shown
sleep 1  # let start-up finish
field_moving && die "the window changes before any game: nothing to compare with"

hz=$(getconf CLK_TCK)
total_ticks=0 total_wall=0 game=0
while ! at_least "$total_wall" "$SPAN"; do
    game=$((game + 1))
    xdotool windowfocus --sync "$MAIN_WID"
    xdotool key F2
    wait_until 5 "a piece to fall after F2" field_moving

    left=$(awk -v s="$SPAN" -v w="$total_wall" 'BEGIN { print s - w }')
    ticks0=$(cpu_ticks)
    t0=$(now)
    ended_by="time"
    while :; do
        sleep 0.1
        game_running || die "the game ended during the measurement: $(cat "$WORK/game.log")"
        if [ -n "$(other_window)" ]; then
            ended_by="game-over"
            break
        fi
        at_least "$(elapsed_since "$t0")" "$left" && break
    done
    ticks=$(($(cpu_ticks) - ticks0))
    wall=$(elapsed_since "$t0")
    # The first piece alone falls for 4.5 s: a game over sooner never ran.
    [ "$ended_by" = time ] || at_least "$wall" 4.5 || die "game $game was over after $wall s"
    printf 'game_%d_%s %s\n' "$game" cpu_ticks "$ticks" "$game" wall_s "$wall" "$game" ended_by "$ended_by"
    total_ticks=$((total_ticks + ticks))
    total_wall=$(awk -v a="$total_wall" -v b="$wall" 'BEGIN { print a + b }')

    if [ "$ended_by" = game-over ]; then  # answer the box, outside the measured span
        box=$(other_window)
        xdotool windowfocus --sync "$box"
        xdotool key Return
        wait_until 5 "the game-over box to close" no_other_window
    fi
done

awk -v c="$total_ticks" -v hz="$hz" -v wall="$total_wall" 'BEGIN {
    printf "cpu_ticks %d\nclock_ticks_per_second %d\nwall_seconds %.3f\ncpu_over_wall %.4f\n",
        c, hz, wall, c / hz / wall
}'
