#!/usr/bin/env bash
# What the file at the settings path costs the real game, whatever lies
# there, on a private X server (Xvfb, no window manager). For each kind of
# file: the time from launching the binary to its main window being mapped,
# its resident memory a second later and its peak until then (the loading
# included), and the time from SIGTERM to the end
# of the process, the save included. The kinds:
#   normal     the file a save of the game writes
#   limit      the largest file still read as settings: 64 KiB of line ends,
#              which the save at SIGTERM would take past what is read, and
#              so leaves as it was
#   lf50mb     50 MB of line ends
#   sparse1gb  a 1 GB sparse file
#   playing    the normal file, with a game running when SIGTERM comes:
#              the end then unwinds from inside a wait of the game
# The two huge files and the limit file must come out of every run
# unchanged, and each run must end with status 0.
#
# Usage: measure_settings_file.sh GAME-BINARY [RUNS]
# Prints "key value" lines, KIND_ before each: per launch N_mapped_s,
# N_rss_kib, N_peak_kib and N_end_s; then startup_median_s, rss_median_kib,
# peak_median_kib, end_median_s, end_max_s; and for each kind after normal,
# against normal's medians, startup_beyond_normal_s, rss_beyond_normal_mib
# and its own peak_median_mib.

WORK_PREFIX=stakari-settings-file
source "$(dirname "$0")/lib.sh"

GAME=${1:?usage: measure_settings_file.sh GAME-BINARY [RUNS]}
RUNS=${2:-5}
[ -x "$GAME" ] || die "no game binary at $GAME"
need_tools Xvfb xev stdbuf stat truncate xdotool import md5sum

INI=$CONFIG_DIR/Stakari.ini
start_xvfb
watch_maps

# launch_once: one launch with whatever is at $INI; sets SECONDS_TO_MAP,
# KIB, PEAK_KIB and SECONDS_TO_END.
launch_once() {
    local before t0 t1 status=0
    before=$(maps_count)
    t0=$(now)
    launch_game "$GAME"
    wait_until 20 "the main window to be mapped" maps_seen "$before"
    t1=$(map_time $((before + 1)))
    SECONDS_TO_MAP=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f", b - a }')
    sleep 1
    game_running || die "the game ended after start: $(cat "$WORK/game.log")"
    KIB=$(rss_kib) PEAK_KIB=$(peak_kib)
    if [ "$kind" = playing ]; then
        wait_until 10 "the main window" main_window_shown
        xdotool windowfocus --sync "$MAIN_WID" key F2  # Start
        wait_until 5 "a piece to fall after F2" field_moving
    fi
    t0=$(now)
    kill -TERM "$GAME_PID"
    wait "$GAME_PID" || status=$?
    t1=$(now)
    GAME_PID=
    [ "$status" -eq 0 ] || die "SIGTERM ended the game with status $status: $(cat "$WORK/game.log")"
    SECONDS_TO_END=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f", b - a }')
}

# The normal file, as the game's own save writes it.
kind=normal
launch_once
[ -s "$INI" ] || die "the game wrote no settings file at SIGTERM"
cp "$INI" "$WORK/normal.ini"
head -c 65536 /dev/zero | tr '\0' '\n' >"$WORK/limit.ini"
head -c 50000000 /dev/zero | tr '\0' '\n' >"$WORK/lf50mb.ini"
truncate -s 1G "$WORK/sparse1gb.ini"
# On disk before the first look: a file system may allocate a new file's
# blocks some time after it is written, which would read as a change.
sync "$WORK"/{limit,lf50mb,sparse1gb}.ini

for kind in normal limit lf50mb sparse1gb playing; do
    times=() rss=() peaks=() ends=()
    for ((run = 1; run <= RUNS; run++)); do
        case $kind in
            lf50mb | sparse1gb | limit) ln -f "$WORK/$kind.ini" "$INI" ;;  # the very file, to see it unchanged
            playing) cp "$WORK/normal.ini" "$INI" ;;
            *) cp "$WORK/$kind.ini" "$INI" ;;
        esac
        before=$(stat -c '%i %s %b %Y' "$INI")
        launch_once
        case $kind in
            lf50mb | sparse1gb | limit)
                after=$(stat -c '%i %s %b %Y' "$INI")
                [ "$after" = "$before" ] || die "the game changed the $kind file (inode, size, blocks, time): $before, now $after"
                grep -q 'file too large to be a settings file' "$WORK/game.log" ||
                    die "the $kind file was not refused: $(cat "$WORK/game.log")"
                ;;
            *) [ ! -s "$WORK/game.log" ] || die "the game printed: $(cat "$WORK/game.log")" ;;
        esac
        printf '%s_%d_%s %s\n' "$kind" "$run" mapped_s "$SECONDS_TO_MAP" "$kind" "$run" rss_kib "$KIB" \
            "$kind" "$run" peak_kib "$PEAK_KIB" "$kind" "$run" end_s "$SECONDS_TO_END"
        times+=("$SECONDS_TO_MAP") rss+=("$KIB") peaks+=("$PEAK_KIB") ends+=("$SECONDS_TO_END")
    done
    read -r startup _ < <(stats "${times[@]}")
    echo "${kind}_startup_median_s $startup"
    read -r kib _ < <(stats "${rss[@]}")
    echo "${kind}_rss_median_kib $kib"
    read -r peak _ < <(stats "${peaks[@]}")
    echo "${kind}_peak_median_kib $peak"
    median_and_max "${kind}_end" s "${ends[@]}"
    if [ "$kind" = normal ]; then
        normal_startup=$startup normal_kib=$kib
    else
        awk -v k="$kind" -v s="$startup" -v ns="$normal_startup" -v r="$kib" -v nr="$normal_kib" -v p="$peak" 'BEGIN {
            printf "%s_startup_beyond_normal_s %+.4f\n%s_rss_beyond_normal_mib %+.2f\n%s_peak_median_mib %.2f\n",
                k, s - ns, k, (r - nr) / 1024, k, p / 1024
        }'
    fi
done
