#!/usr/bin/env bash
# Builds the measuring programs into BUILD_DIR (configuring it with the
# benchmarks on if needed) and prints every figure next to its limit:
#   - RefreshField with a full well (72 sprites), offscreen platform;
#   - the pace of the fall, with the real window and event pump, offscreen
#     and on a private X server (Xvfb);
#   - how long a clearing pass of three blocks and a one-row fall lasts on
#     screen, with the real drawing and frame hold, offscreen and on Xvfb;
#   - CPU time over wall time of the real game while games run, on Xvfb;
#   - with the screen reader Orca on the accessibility bus: the pace of the
#     fall, and what Orca says per fall step while pieces only fall, on Xvfb;
#   - start-up to the window shown and resident memory after start, for the
#     real game and, from inside the process, for the main window as the
#     game's main() builds it, on Xvfb;
#   - the real game's start-up and memory with a 50 MB file, a 1 GB sparse
#     file and the largest file still read at the settings path, against a
#     normal file, and the time from SIGTERM to the end, on Xvfb.
# Exits 0 when every figure is within its limit, 1 when one is not, 2 when a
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
GAME=$BUILD/app/stakari
PROGRAMS=$BUILD/bench

# ---- the table --------------------------------------------------------------

FIGURES=()
MISSED=0

# figure NAME VALUE LIMIT-TEXT OK(0/1) COMMAND
figure() {
    local verdict=ok
    [ "$4" = 1 ] || { verdict=MISSED; MISSED=1; }
    FIGURES+=("$(printf '%-62s %-38s %-14s %s' "$1" "$2" "$3" "$verdict")")
    FIGURES+=("$(printf '    %s' "$5")")
    echo "   $1: $2 (limit $3) $verdict"
}

# within VALUE LO HI: 1 if LO <= VALUE <= HI (LO or HI may be -), else 0.
within() {
    awk -v v="$1" -v lo="$2" -v hi="$3" 'BEGIN {
        ok = (v == v + 0); if (lo != "-" && v < lo) ok = 0; if (hi != "-" && v > hi) ok = 0; print ok }'
}

# ---- RefreshField -------------------------------------------------------------

echo "== RefreshField with a full well, offscreen"
refresh_cmd="QT_QPA_PLATFORM=offscreen $PROGRAMS/bench_refresh --benchmark_filter=BM_RefreshField/sprites:72 --benchmark_repetitions=5 --benchmark_report_aggregates_only=true"
QT_QPA_PLATFORM=offscreen "$PROGRAMS/bench_refresh" --benchmark_filter='BM_RefreshField/sprites:72' \
    --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_format=csv \
    >"$WORK/refresh.csv" 2>"$WORK/refresh.err" || { cat "$WORK/refresh.err" >&2; die "bench_refresh failed"; }
# The slower picture mode counts: the median of five runs of each, in ms.
refresh=$(awk -F, '
    $1 ~ /_median"$/ {
        if ($9 != "") failed = 1
        t = $3; if ($5 == "us") t /= 1000; else if ($5 == "ns") t /= 1e6
        if (t > worst) worst = t; n++
    }
    END { if (failed) print "error"; else if (n == 2) printf "%.4f", worst }' "$WORK/refresh.csv")
if [ -z "$refresh" ] || [ "$refresh" = error ]; then
    cat "$WORK/refresh.csv" >&2
    die "bench_refresh gave no figure"
fi
figure "RefreshField, 72 sprites, offscreen (median)" "$refresh ms" "<= 0.15 ms" "$(within "$refresh" - 0.15)" \
    "$refresh_cmd"

# ---- pacing -----------------------------------------------------------------

start_xvfb

# run_on PLATFORM PROGRAM RUNS: the measuring program on the offscreen
# platform or on the private X server, its summary lines into
# $WORK/PROGRAM-PLATFORM and shown; its status in RUN_STATUS (3 is a figure
# out of its limits, which the table shows; anything else is a failure).
run_on() {
    local out=$WORK/$2-$1
    RUN_STATUS=0
    if [ "$1" = offscreen ]; then
        QT_QPA_PLATFORM=offscreen "$PROGRAMS/$2" "$3" >"$out" 2>"$out.err" || RUN_STATUS=$?
    else
        env "${PRIVATE_ENV[@]}" "$PROGRAMS/$2" "$3" >"$out" 2>"$out.err" || RUN_STATUS=$?
    fi
    [ "$RUN_STATUS" = 0 ] || [ "$RUN_STATUS" = 3 ] || { cat "$out" "$out.err" >&2; die "$2 failed on $1"; }
    sed 's/^/   | /' "$out"
}
# shown_command PLATFORM PROGRAM RUNS: how to run it by hand, for the table.
shown_command() {
    if [ "$1" = offscreen ]; then
        echo "QT_QPA_PLATFORM=offscreen $PROGRAMS/$2 $3"
    else
        echo "QT_QPA_PLATFORM=xcb DISPLAY=<an Xvfb display> $PROGRAMS/$2 $3"
    fi
}
# platform_label PLATFORM: its name in the table.
platform_label() { if [ "$1" = offscreen ]; then echo offscreen; else echo Xvfb; fi; }
# field FILE PREFIX N: the Nth number after PREFIX on the line that starts with it.
field() { awk -v p="$2" -v n="$3" 'index($0, p) == 1 { $0 = substr($0, length(p) + 1); gsub(/[^0-9.]+/, " "); split($0, v, " "); print v[n]; exit }' "$1"; }

for platform in offscreen xcb; do
    label=$(platform_label "$platform")
    cmd=$(shown_command "$platform" bench_pacing 6)
    echo "== the pace of the fall, $label (six games)"
    run_on "$platform" bench_pacing 6
    file=$WORK/bench_pacing-$platform
    mean=$(field "$file" "fall step / 0.5 s:" 1) lo=$(field "$file" "fall step / 0.5 s:" 2) hi=$(field "$file" "fall step / 0.5 s:" 3)
    ok=$(($(within "$lo" 1.0 -) && $(within "$hi" - 1.01)))
    figure "fall step / 0.5 s, $label (mean; min-max)" "$mean; $lo-$hi" "1.00-1.01" "$ok" "$cmd"
    mean=$(field "$file" "landing after appearance, empty well:" 1)
    lo=$(field "$file" "landing after appearance, empty well:" 2) hi=$(field "$file" "landing after appearance, empty well:" 3)
    ok=$(($(within "$lo" 4.5 -) && $(within "$hi" - 4.55)))
    figure "landing after appearance, $label (mean; min-max)" "$mean; $lo-$hi s" "4.50-4.55 s" "$ok" "$cmd"
done

# ---- the clearing pass ---------------------------------------------------------

# Twenty frames of 1/60 s: three blocks shrink in five steps each, one row falls in five.
for platform in offscreen xcb; do
    label=$(platform_label "$platform")
    cmd=$(shown_command "$platform" bench_clearing 5)
    echo "== a clearing pass of three blocks and a one-row fall, $label (five passes)"
    run_on "$platform" bench_clearing 5
    file=$WORK/bench_clearing-$platform
    prefix="clearing pass, 3 blocks, one-row collapse:"
    median=$(field "$file" "$prefix" 1) lo=$(field "$file" "$prefix" 2) hi=$(field "$file" "$prefix" 3)
    ok=$(($(within "$lo" 0.3333 -) && $(within "$hi" - 0.35) && RUN_STATUS == 0))
    figure "clearing pass, 3 blocks + 1 row, $label (median; min-max)" "$median; $lo-$hi s" "0.333-0.350 s" "$ok" "$cmd"
done

# ---- start-up, inside the process -------------------------------------------

echo "== start-up of the main window, from inside the process, Xvfb (five runs)"
: >"$WORK/startup-inside"
for run in 1 2 3 4 5; do
    rm -rf "$WORK/config"/*
    env "${PRIVATE_ENV[@]}" "$PROGRAMS/bench_startup" >"$WORK/startup-run" 2>"$WORK/startup-run.err" ||
        { cat "$WORK/startup-run.err" >&2; die "bench_startup failed"; }
    seconds=$(field "$WORK/startup-run" "from process start:" 1)
    kib=$(field "$WORK/startup-run" "VmRSS:" 1)
    echo "   | run $run: first expose $seconds s after the process started, VmRSS $kib KiB"
    echo "$seconds $kib" >>"$WORK/startup-inside"
done
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
maximum() { sort -g | tail -n 1; }
cmd="QT_QPA_PLATFORM=xcb DISPLAY=<an Xvfb display> $PROGRAMS/bench_startup"
s_med=$(cut -d' ' -f1 "$WORK/startup-inside" | median) s_max=$(cut -d' ' -f1 "$WORK/startup-inside" | maximum)
figure "start-up to first expose, main window (median; max)" "$s_med; $s_max s" "<= 0.3 s" "$(within "$s_med" - 0.3)" "$cmd"
k_med=$(cut -d' ' -f2 "$WORK/startup-inside" | median) k_max=$(cut -d' ' -f2 "$WORK/startup-inside" | maximum)
mib=$(awk -v a="$k_med" -v b="$k_max" 'BEGIN { printf "%.1f; %.1f", a / 1024, b / 1024 }')
figure "resident memory at first expose, main window (median; max)" "$mib MiB" "<= 45 MiB" \
    "$(within "$(awk -v k="$k_med" 'BEGIN { print k / 1024 }')" - 45)" "$cmd"

# The rest start X servers of their own.
kill "$XVFB_PID" 2>/dev/null || true
wait "$XVFB_PID" 2>/dev/null || true
XVFB_PID=

# ---- start-up, the real game ------------------------------------------------

echo "== start-up of the real game, Xvfb (five launches)"
"$BENCH_DIR/measure_startup.sh" "$GAME" 5 >"$WORK/startup-real" || die "measure_startup.sh failed"
grep '^launch' "$WORK/startup-real" | sed 's/^/   | /'
value() { awk -v k="$2" '$1 == k { print $2 }' "$1"; }
s_med=$(value "$WORK/startup-real" startup_median_s) s_max=$(value "$WORK/startup-real" startup_max_s)
cmd="bench/measure_startup.sh $GAME 5"
figure "start-up to window mapped, stakari (median; max)" "$s_med; $s_max s" "<= 0.3 s" "$(within "$s_med" - 0.3)" "$cmd"
k_med=$(value "$WORK/startup-real" rss_median_kib) k_max=$(value "$WORK/startup-real" rss_max_kib)
mib=$(awk -v a="$k_med" -v b="$k_max" 'BEGIN { printf "%.1f; %.1f", a / 1024, b / 1024 }')
figure "resident memory 1 s after start, stakari (median; max)" "$mib MiB" "<= 45 MiB" \
    "$(within "$(awk -v k="$k_med" 'BEGIN { print k / 1024 }')" - 45)" "$cmd"

# ---- the settings file, whatever lies at its path ----------------------------

echo "== huge files at the settings path, and the end at SIGTERM, Xvfb (five launches each)"
"$BENCH_DIR/measure_settings_file.sh" "$GAME" 5 >"$WORK/settings-file" || die "measure_settings_file.sh failed"
grep -E '^[a-z0-9]+ [0-9]+:' "$WORK/settings-file" | sed 's/^/   | /'
cmd="bench/measure_settings_file.sh $GAME 5"
normal_s=$(value "$WORK/settings-file" normal_startup_median_s)
normal_kib=$(value "$WORK/settings-file" normal_rss_median_kib)
for kind in lf50mb sparse1gb limit; do
    late=$(awk -v a="$(value "$WORK/settings-file" "${kind}_startup_median_s")" -v b="$normal_s" 'BEGIN { printf "%+.4f", a - b }')
    figure "start-up beyond normal, $kind file (median)" "$late s" "<= 0.3 s" "$(within "$late" - 0.3)" "$cmd"
    more=$(awk -v a="$(value "$WORK/settings-file" "${kind}_rss_median_kib")" -v b="$normal_kib" 'BEGIN { printf "%+.1f", (a - b) / 1024 }')
    peak=$(awk -v a="$(value "$WORK/settings-file" "${kind}_peak_median_kib")" 'BEGIN { printf "%.1f", a / 1024 }')
    figure "resident beyond normal, $kind file (median)" "$more MiB (peak $peak MiB)" "<= 10 MiB" \
        "$(within "$more" - 10)" "$cmd"
done
for kind in normal limit playing; do
    e_med=$(value "$WORK/settings-file" "${kind}_end_median_s") e_max=$(value "$WORK/settings-file" "${kind}_end_max_s")
    figure "SIGTERM to the end, $kind (median; max)" "$e_med; $e_max s" "<= 0.25 s" \
        "$(within "$e_max" - 0.25)" "$cmd"
done

# ---- CPU while playing ------------------------------------------------------

echo "== CPU of the real game while games run with no input, Xvfb (20 s)"
"$BENCH_DIR/measure_cpu.sh" "$GAME" 20 >"$WORK/cpu" || die "measure_cpu.sh failed"
grep '^game' "$WORK/cpu" | sed 's/^/   | /'
ratio=$(value "$WORK/cpu" cpu_over_wall)
detail="$(value "$WORK/cpu" cpu_ticks) ticks of $(value "$WORK/cpu" clock_ticks_per_second)/s in $(value "$WORK/cpu" wall_seconds) s"
figure "CPU time / wall time, stakari playing, Xvfb" "$ratio ($detail)" "<= 0.02" "$(within "$ratio" - 0.02)" \
    "bench/measure_cpu.sh $GAME 20"

echo "== CPU of the real game held while its player is in another window, Xvfb (10 s)"
"$BENCH_DIR/measure_away_cpu.sh" "$GAME" 10 >"$WORK/away-cpu" || die "measure_away_cpu.sh failed"
ratio=$(value "$WORK/away-cpu" cpu_over_wall)
detail="$(value "$WORK/away-cpu" cpu_ticks) ticks of $(value "$WORK/away-cpu" clock_ticks_per_second)/s in $(value "$WORK/away-cpu" wall_seconds) s"
figure "CPU time / wall time, stakari held while away, Xvfb" "$ratio ($detail)" "<= 0.005" \
    "$(within "$ratio" - 0.005)" "bench/measure_away_cpu.sh $GAME 10"

# ---- with a screen reader -------------------------------------------------------

echo "== with Orca on the accessibility bus, Xvfb: the pace (six games), colours heard (ten pieces), speech while pieces fall (three games)"
"$BENCH_DIR/measure_screen_reader.sh" "$GAME" "$PROGRAMS/bench_pacing" 10 3 >"$WORK/speech" ||
    die "measure_screen_reader.sh failed"
sed 's/^/   | /' "$WORK/speech"
cmd="bench/measure_screen_reader.sh $GAME $PROGRAMS/bench_pacing 10 3"
file=$WORK/speech
mean=$(field "$file" "fall step / 0.5 s:" 1) lo=$(field "$file" "fall step / 0.5 s:" 2) hi=$(field "$file" "fall step / 0.5 s:" 3)
ok=$(($(within "$lo" 1.0 -) && $(within "$hi" - 1.01)))
figure "fall step / 0.5 s, Xvfb with Orca (mean; min-max)" "$mean; $lo-$hi" "1.00-1.01" "$ok" "$cmd"
median=$(value "$file" colours_heard_median) most=$(value "$file" colours_heard_max)
figure "a piece seen to its colours heard, 177 words/min (median)" "$median s" "<= 1.5" "$(within "$median" - 1.5)" "$cmd"
figure "a piece seen to its colours heard, 177 words/min (max)" "$most s" "<= 2.0" "$(within "$most" - 2.0)" "$cmd"
per_step=$(value "$file" speech_per_fall_step)
figure "Orca's utterances per fall step, pieces left alone" \
    "$per_step ($(value "$file" speech_lines) in $(value "$file" fall_steps) steps, $(value "$file" pieces) pieces)" \
    "0" "$(within "$per_step" 0 0)" "$cmd"

# ---- summary ----------------------------------------------------------------

echo
echo "Figures ($(uname -n), $(nproc) CPUs, load $(cut -d' ' -f1-3 /proc/loadavg)):"
printf '%-62s %-38s %-14s %s\n' "figure" "measured" "limit" ""
printf '%s\n' "${FIGURES[@]}"
exit "$MISSED"
