#!/usr/bin/env bash
# Start-up of the main window as the game's main() builds it, from inside the
# process (bench_startup), on a private X server (Xvfb, no window manager):
# the time from the process start to the first expose and the resident
# memory then, over RUNS runs (default 5), each with no settings file.
#
# Usage: measure_window_startup.sh BENCH-STARTUP-BINARY [RUNS]
# Prints "key value" lines: per run run_N_expose_s and run_N_rss_kib, then
# expose_median_s, expose_max_s, rss_median_mib, rss_max_mib.

WORK_PREFIX=stakari-window-startup
source "$(dirname "$0")/lib.sh"

PROGRAM=${1:?usage: measure_window_startup.sh BENCH-STARTUP-BINARY [RUNS]}
RUNS=${2:-5}
[ -x "$PROGRAM" ] || die "no bench_startup binary at $PROGRAM"
need_tools Xvfb

start_xvfb
times=() rss=()
for ((run = 1; run <= RUNS; run++)); do
    rm -rf "${CONFIG_DIR:?}"/*
    env "${PRIVATE_ENV[@]}" "$PROGRAM" >"$WORK/run" 2>"$WORK/run.err" ||
        { cat "$WORK/run.err" >&2; die "bench_startup failed"; }
    seconds=$(value "$WORK/run" from_process_start_s) kib=$(value "$WORK/run" vmrss_kib)
    echo "run_${run}_expose_s $seconds"
    echo "run_${run}_rss_kib $kib"
    times+=("$seconds") rss+=("$(mib "$kib")")
done

median_and_max expose s "${times[@]}"
median_and_max rss mib "${rss[@]}"
