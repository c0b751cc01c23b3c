#!/usr/bin/env bash
# Builds the measuring programs into BUILD_DIR (configuring it with the
# benchmarks on if needed), runs them and prints every figure next to its
# limits. Each program and script prints "key value" lines; the table at the
# end holds each figure's command, key and limits. The figures:
#   - RefreshField with a full well (72 sprites), offscreen platform;
#   - the pace of the fall, with the real window and event pump, offscreen
#     and on a private X server (Xvfb);
#   - how long a clearing pass of three blocks and a one-row fall lasts on
#     screen, with the real drawing and frame hold, offscreen and on Xvfb;
#   - CPU time over wall time of the real game while games run, on Xvfb;
#   - with the screen reader Orca on the accessibility bus: the pace of the
#     fall, and what Orca says per fall step while pieces only fall, on Xvfb;
#     what its review of the window reads of the well, and how long a voice
#     at its default rate takes to say it;
#   - start-up to the window shown and resident memory after start, for the
#     real game and, from inside the process, for the main window as the
#     game's main() builds it, on Xvfb;
#   - the real game's start-up and memory with a 50 MB file, a 1 GB sparse
#     file and the largest file still read at the settings path, against a
#     normal file, and the time from SIGTERM to the end, on Xvfb.
# Exits 0 when every figure is within its limits, 1 when one is not, 2 when a
# measurement could not be made.
#
# Usage: bench/run.sh BUILD_DIR

WORK_PREFIX=stakari-bench
DIE_STATUS=2
source "$(dirname "$0")/lib.sh"

[ $# -eq 1 ] || die "usage: bench/run.sh BUILD_DIR"
BENCH_DIR=$(cd "$(dirname "$0")" && pwd)
SOURCE_DIR=$(dirname "$BENCH_DIR")
BUILD=$(mkdir -p "$1" && cd "$1" && pwd)
need_tools cmake Xvfb xdotool xev import

# ---- build ------------------------------------------------------------------

if ! grep -qs '^STAKARI_BUILD_BENCH:BOOL=ON' "$BUILD/CMakeCache.txt"; then
    args=(-DSTAKARI_BUILD_BENCH=ON)
    [ -f "$BUILD/CMakeCache.txt" ] || args+=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo)
    echo "== configuring $BUILD with the benchmarks"
    cmake -S "$SOURCE_DIR" -B "$BUILD" "${args[@]}" >"$WORK/configure.log" 2>&1 ||
        { cat "$WORK/configure.log" >&2; die "configuring $BUILD failed"; }
fi
echo "== building the measuring programs and the game in $BUILD"
cmake --build "$BUILD" --parallel 2 --target bench_refresh bench_pacing bench_clearing bench_startup stakari \
    >"$WORK/build.log" 2>&1 || { tail -n 40 "$WORK/build.log" >&2; die "the build failed"; }
# shellcheck disable=SC2034  # the table's commands name it
GAME=$BUILD/app/stakari
PROGRAMS=$BUILD/bench

# ---- the commands -------------------------------------------------------------

# on PLATFORM PROGRAM ARGS...: a measuring program of the build on the
# offscreen platform or on a private X server (Xvfb), started at its first use.
# shellcheck disable=SC2317  # the table's commands call it
on() {
    local platform=$1 program=$PROGRAMS/$2
    shift 2
    case $platform in
        offscreen) QT_QPA_PLATFORM=offscreen "$program" "$@" ;;
        Xvfb)
            [ -n "$XVFB_PID" ] || start_xvfb
            env "${PRIVATE_ENV[@]}" "$program" "$@"
            ;;
        *) die "no platform $platform" ;;
    esac
}

# shown COMMAND: the command as it is run by hand.
shown() {
    eval "set -- $1"
    if [ "$1" != on ]; then
        echo "$*"
    elif [ "$2" = offscreen ]; then
        echo "QT_QPA_PLATFORM=offscreen $PROGRAMS/${*:3}"
    else
        echo "QT_QPA_PLATFORM=xcb DISPLAY=<an Xvfb display> $PROGRAMS/${*:3}"
    fi
}

# measured COMMAND: runs COMMAND the first time it is asked for and shows what
# it printed; OUTPUT names the file that holds that.
declare -A OUTPUTS=()
measured() {
    if [ -z "${OUTPUTS[$1]:-}" ]; then
        local out=$WORK/output-${#OUTPUTS[@]}
        echo "== $(shown "$1")"
        eval "$1" </dev/null >"$out" 2>"$out.err" || { cat "$out" "$out.err" >&2; die "$(shown "$1") failed"; }
        sed 's/^/   | /' "$out"
        OUTPUTS[$1]=$out
    fi
    OUTPUT=${OUTPUTS[$1]}
}

# ---- the table ----------------------------------------------------------------

# within VALUE LOW HIGH: 1 if LOW <= VALUE <= HIGH (LOW or HIGH may be -), else 0.
within() {
    awk -v v="$1" -v lo="$2" -v hi="$3" 'BEGIN {
        ok = (v == v + 0); if (lo != "-" && v < lo) ok = 0; if (hi != "-" && v > hi) ok = 0; print ok }'
}
# limits LOW HIGH: the limits as the table shows them.
limits() {
    if [ "$1" = "$2" ]; then
        echo "= $1"
    elif [ "$1" = - ]; then
        echo "<= $2"
    elif [ "$2" = - ]; then
        echo ">= $1"
    else
        echo "$1-$2"
    fi
}
# trimmed TEXT: without its leading and trailing blanks.
trimmed() {
    local text=${1#"${1%%[![:space:]]*}"}
    echo "${text%"${text##*[![:space:]]}"}"
}
# A group in a column of the table: {a,b,...}.
GROUP='\{([^{}]*,[^{}]*)\}'
# items TEXT: how many items TEXT's group has; 0 without one.
items() { if [[ $1 =~ $GROUP ]]; then tr , '\n' <<<"${BASH_REMATCH[1]}" | wc -l; else echo 0; fi; }
# item TEXT I: TEXT with its group, if it has one, replaced by its Ith item (0 the first).
item() {
    local all
    if [[ $1 =~ $GROUP ]]; then
        IFS=, read -r -a all <<<"${BASH_REMATCH[1]}"
        echo "${1/"${BASH_REMATCH[0]}"/"${all[$2]}"}"
    else
        echo "$1"
    fi
}

# The commands the table names by name, as their rows are long enough.
# shellcheck disable=SC2034  # the table's rows name them
REFRESH="on offscreen bench_refresh --benchmark_filter=BM_RefreshField/sprites:72 --benchmark_repetitions=5 \
--benchmark_report_aggregates_only=true" \
    SPEECH="$BENCH_DIR/measure_screen_reader.sh $GAME $PROGRAMS/bench_pacing 10 3" \
    REVIEW="$BENCH_DIR/measure_review.sh $GAME 6" \
    STARTUP="$BENCH_DIR/measure_startup.sh $GAME 5" \
    WINDOW_STARTUP="$BENCH_DIR/measure_window_startup.sh $PROGRAMS/bench_startup 5" \
    SETTINGS_FILE="$BENCH_DIR/measure_settings_file.sh $GAME 5" \
    CPU="$BENCH_DIR/measure_cpu.sh $GAME 20" \
    AWAY_CPU="$BENCH_DIR/measure_away_cpu.sh $GAME 10"

# The figures, a row each: figure | command | key | low | high. The command
# prints "key value" lines and runs once, however many rows read it; the
# figure is its key's value, within its limits when low <= value <= high
# ("-": no limit). A group {a,b,...} makes a row of each of its items, the
# groups of one row going together, so that each limit is written once.
FIGURES=()
MISSED=0
while IFS= read -r line; do
    [[ $line =~ ^[[:space:]]*(#|$) ]] && continue
    IFS='|' read -r -a columns <<<"$line"
    [ ${#columns[@]} -eq 5 ] || die "a row of the table without five columns: $line"
    rows=1
    for i in "${!columns[@]}"; do
        columns[i]=$(trimmed "${columns[i]}")
        n=$(items "${columns[i]}")
        [ "$n" -eq 0 ] || [ "$rows" -eq 1 ] || [ "$n" -eq "$rows" ] ||
            die "groups of different sizes in a row of the table: $line"
        [ "$n" -eq 0 ] || rows=$n
    done
    for ((n = 0; n < rows; n++)); do
        figure=$(item "${columns[0]}" $n) command=$(item "${columns[1]}" $n) key=$(item "${columns[2]}" $n)
        low=$(item "${columns[3]}" $n) high=$(item "${columns[4]}" $n)
        measured "$command"
        measure=$(value "$OUTPUT" "$key")
        [ -n "$measure" ] || die "$(shown "$command") printed no $key"
        verdict=ok
        [ "$(within "$measure" "$low" "$high")" = 1 ] || { verdict=MISSED; MISSED=1; }
        echo "   $figure: $measure (limit $(limits "$low" "$high")) $verdict"
        FIGURES+=("$(printf '%-70s %-10s %-10s %s' "$figure" "$measure" "$(limits "$low" "$high")" "$verdict")")
        FIGURES+=("    $(shown "$command")")
    done
done <<'TABLE'
# The redraw of a full well, in either picture mode.
RefreshField, 72 sprites, {colours,none} mode, offscreen (median, ms) | $REFRESH | BM_RefreshField/sprites:72/pict:{2,1}_median_ms | - | 0.15

# Every fall step lasts 0.5 s to 1 % more; the first piece lands 4.5 s after it appears, to 0.05 s more.
fall step / 0.5 s, {offscreen,Xvfb,Xvfb with Orca}, fastest | {on offscreen bench_pacing 6,on Xvfb bench_pacing 6,$SPEECH} | fall_step_ratio_min | 1.00 | -
fall step / 0.5 s, {offscreen,Xvfb,Xvfb with Orca}, slowest | {on offscreen bench_pacing 6,on Xvfb bench_pacing 6,$SPEECH} | fall_step_ratio_max | - | 1.01
landing after appearance, {offscreen,Xvfb}, earliest (s) | on {offscreen,Xvfb} bench_pacing 6 | landing_min_s | 4.50 | -
landing after appearance, {offscreen,Xvfb}, latest (s)   | on {offscreen,Xvfb} bench_pacing 6 | landing_max_s | - | 4.55

# Twenty frames of 1/60 s, each held: three blocks shrink in five steps each, one row falls in five.
clearing pass, 3 blocks + 1 row, {offscreen,Xvfb}, shortest (s) | on {offscreen,Xvfb} bench_clearing 5 | clearing_pass_min_s | 0.3333 | -
clearing pass, 3 blocks + 1 row, {offscreen,Xvfb}, longest (s)  | on {offscreen,Xvfb} bench_clearing 5 | clearing_pass_max_s | - | 0.35
frame holds per clearing pass, {offscreen,Xvfb}, fewest | on {offscreen,Xvfb} bench_clearing 5 | frame_holds_min | 20 | -
frame holds per clearing pass, {offscreen,Xvfb}, most   | on {offscreen,Xvfb} bench_clearing 5 | frame_holds_max | - | 20

# Orca's review of the window, from the well's first row to its last: the twelve rows alone.
review of the well, {lines,lines that are no row of it} | $REVIEW | {well_lines,other_lines} | {12,0} | {12,0}
review of the well at 177 words a minute (s) | $REVIEW | well_speech_s | 0 | -

# Start-up: the main window from inside the process, and the real game.
start-up, {main window to first expose,stakari to window mapped}, Xvfb (median, s) | {$WINDOW_STARTUP,$STARTUP} | {expose_median_s,startup_median_s} | - | 0.3
resident memory, {main window at first expose,stakari 1 s after start}, Xvfb (median, MiB) | {$WINDOW_STARTUP,$STARTUP} | rss_median_mib | - | 45

# Whatever lies at the settings path, against the normal file; the end at SIGTERM.
start-up beyond normal, {lf50mb,sparse1gb,limit} file (median, s) | $SETTINGS_FILE | {lf50mb,sparse1gb,limit}_startup_beyond_normal_s | - | 0.3
resident beyond normal, {lf50mb,sparse1gb,limit} file (median, MiB) | $SETTINGS_FILE | {lf50mb,sparse1gb,limit}_rss_beyond_normal_mib | - | 10
SIGTERM to the end, {normal,limit,playing} (max, s) | $SETTINGS_FILE | {normal,limit,playing}_end_max_s | - | 0.25

# The real game's CPU time over wall time, playing and held while its player is away.
CPU time / wall time, stakari {playing,held while away}, Xvfb | {$CPU,$AWAY_CPU} | cpu_over_wall | - | {0.02,0.005}

# With Orca on the accessibility bus and a voice at 177 words a minute: a
# piece's colours heard soon after it appears; nothing said while pieces only fall.
a piece seen to its colours heard, 177 words/min, {median,max} (s) | $SPEECH | colours_heard_{median,max} | - | {1.5,2.0}
Orca's utterances per fall step, pieces left alone | $SPEECH | speech_per_fall_step | 0 | 0
TABLE

# ---- summary ----------------------------------------------------------------

echo
echo "Figures ($(uname -n), $(nproc) CPUs, load $(cut -d' ' -f1-3 /proc/loadavg)):"
printf '%-70s %-10s %-10s %s\n' "figure" "measured" "limit" ""
printf '%s\n' "${FIGURES[@]}"
exit "$MISSED"
