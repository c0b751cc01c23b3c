#!/usr/bin/env bash
# CPU time over wall time of the real game held while its player is away: a
# game runs, another window takes the X focus, and the fall stays held, the
# game waiting in the event pump for its window to be active again. On a
# private X server (Xvfb, no window manager). Checks that the playfield stops
# once the other window has the focus and moves again once the game's window
# has it back and the pause box is answered, and reads the process's user +
# system time from /proc/PID/stat over the held span.
#
# Usage: measure_away_cpu.sh GAME-BINARY [SECONDS]   (default 10)
# Prints "key value" lines: cpu_ticks, clock_ticks_per_second,
# wall_seconds, cpu_over_wall.

WORK_PREFIX=stakari-away-cpu
source "$(dirname "$0")/lib.sh"

GAME=${1:?usage: measure_away_cpu.sh GAME-BINARY [SECONDS]}
SPAN=${2:-10}
[ -x "$GAME" ] || die "no game binary at $GAME"
need_tools Xvfb xdotool xmessage import md5sum getconf

field_still() { ! field_moving; }
box_open() { [ "$(game_windows | grep -cvx "$MAIN_WID")" -gt 0 ]; }
other_window() { OTHER=$(xdotool search --onlyvisible --class Xmessage 2>/dev/null | head -n 1) && [ -n "$OTHER" ]; }

start_xvfb
launch_game "$GAME"
wait_until 20 "the main window" main_window_shown
sleep 1  # let start-up finish
env "${PRIVATE_ENV[@]}" xmessage -geometry +0+600 "another program" >/dev/null 2>&1 &
OTHER_PIDS+=($!)
wait_until 10 "the other window" other_window

xdotool windowfocus --sync "$MAIN_WID"
xdotool key F2
wait_until 5 "a piece to fall after F2" field_moving
xdotool windowfocus --sync "$OTHER"
wait_until 5 "the game to be held" field_still
box_open && die "a box came up while the player was away"

ticks0=$(cpu_ticks)
t0=$(now)
sleep "$SPAN"
ticks=$(($(cpu_ticks) - ticks0))
wall=$(awk -v a="$t0" -v b="$(now)" 'BEGIN { printf "%.6f", b - a }')
field_still || die "the game went on while the player was away"

xdotool windowfocus --sync "$MAIN_WID"
wait_until 5 "the pause box on coming back" box_open
xdotool windowfocus --sync "$(game_windows | grep -vx "$MAIN_WID" | head -n 1)"
xdotool key Return
wait_until 5 "the game to go on" field_moving

awk -v c="$ticks" -v hz="$(getconf CLK_TCK)" -v wall="$wall" 'BEGIN {
    printf "cpu_ticks %d\nclock_ticks_per_second %d\nwall_seconds %.3f\ncpu_over_wall %.4f\n",
        c, hz, wall, c / hz / wall
}'
