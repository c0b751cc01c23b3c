#!/usr/bin/env bash
# Start-up of the real game on a private X server (Xvfb, no window manager):
# the time from launching the binary to its main window being mapped, and
# its resident memory a second later, over RUNS launches (default 5).
#
# The map is seen by an X client of our own that watches the root window
# (xev, substructure events), timestamped as its line arrives; the launch
# time is taken just before the binary is started. The window is drawn on
# its first expose, which follows the map at once (bench_startup measures up
# to that expose from inside the process).
#
# Usage: measure_startup.sh GAME-BINARY [RUNS]
# Prints "key value" lines: per launch launch_N_mapped_s and launch_N_rss_kib,
# then startup_median_s, startup_max_s, rss_median_mib, rss_max_mib.

WORK_PREFIX=stakari-startup
source "$(dirname "$0")/lib.sh"

GAME=${1:?usage: measure_startup.sh GAME-BINARY [RUNS]}
RUNS=${2:-5}
[ -x "$GAME" ] || die "no game binary at $GAME"
need_tools Xvfb xev stdbuf

start_xvfb
watch_maps

times=() rss=()
for ((run = 1; run <= RUNS; run++)); do
    before=$(maps_count)
    rm -rf "$WORK/config"/* "$WORK/home/.cache"/*
    t0=$(now)
    launch_game "$GAME"
    wait_until 20 "the main window to be mapped" maps_seen "$before"
    t1=$(map_time $((before + 1)))
    sleep 1
    game_running || die "the game ended after start: $(cat "$WORK/game.log")"
    kib=$(rss_kib)
    stop_game
    seconds=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f", b - a }')
    echo "launch_${run}_mapped_s $seconds"
    echo "launch_${run}_rss_kib $kib"
    times+=("$seconds") rss+=("$(mib "$kib")")
done

median_and_max startup s "${times[@]}"
median_and_max rss mib "${rss[@]}"
