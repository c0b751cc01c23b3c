# shellcheck shell=bash
# Shared pieces of the measurement scripts, sourced by each of them: the
# private session of tests/private_session.sh (a private X server without a
# window manager, the real game started on it with private home, settings and
# runtime folders, everything torn down on exit), failures reported as the script's
# own, and the game's CPU time and memory read from /proc. The sourcing
# script sets WORK_PREFIX (a name for its temporary folder) first, and
# DIE_STATUS (the exit status of a failure) where 1 will not do.

set -euo pipefail
# Figures are written and read with a decimal point, whatever the locale.
export LC_ALL=C.UTF-8

: "${WORK_PREFIX:=stakari-bench}"
WAIT_POLL=0.01  # a wait ends within 10 ms of what it waits for
# shellcheck source=../tests/private_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../tests/private_session.sh"

die() {
    echo "$(basename "$0"): $*" >&2
    exit "${DIE_STATUS:-1}"
}
session_fail() { die "$@"; }

need_tools() {
    local tool
    for tool in "$@"; do command -v "$tool" >/dev/null || die "$tool not found"; done
}

# now: seconds since the epoch, to the microsecond.
now() { echo "$EPOCHREALTIME"; }

# game_windows: the game's visible top-level windows titled "Stakari": the
# main window, and the message boxes, which carry the same title.
game_windows() { xdotool search --onlyvisible --pid "$GAME_PID" --name '^Stakari$' 2>/dev/null || true; }

main_window_shown() {
    game_running || die "the game ended during start-up: $(cat "$WORK/game.log")"
    MAIN_WID=$(game_windows | head -n 1)
    [ -n "$MAIN_WID" ]
}

# field_moving: the main window's picture changes within 0.3 s, as it does
# while a piece falls.
window_picture() { import -window "$MAIN_WID" rgb:- 2>/dev/null | md5sum; }
field_moving() {
    local before
    before=$(window_picture)
    sleep 0.3
    [ "$(window_picture)" != "$before" ]
}

# cpu_ticks: the game's user + system CPU time so far, in clock ticks.
cpu_ticks() {
    local stat
    stat=$(<"/proc/$GAME_PID/stat")
    stat=${stat##*) }  # the name may hold blanks
    read -r -a fields <<<"$stat"
    # fields[0] is field 3 (state); utime and stime are fields 14 and 15
    echo $((fields[11] + fields[12]))
}

# rss_kib: the game's resident memory, in KiB.
rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$GAME_PID/status"; }
# peak_kib: the most the game has been resident so far, in KiB.
peak_kib() { awk '/^VmHWM:/ { print $2 }' "/proc/$GAME_PID/status"; }

# watch_maps: from now on every MapNotify on the root window is written to
# $WORK/maps as the time its line arrived, by an X client of our own (xev,
# substructure events) that watches the root window. A launch's window is
# mapped when maps_seen COUNT (the lines there before the launch) holds;
# map_time N prints the Nth time.
XEV_PID=
READER_PID=
watch_maps() {
    mkfifo "$WORK/events"
    stdbuf -oL xev -root -event substructure >"$WORK/events" 2>/dev/null &
    XEV_PID=$!
    while IFS= read -r line; do
        case $line in MapNotify*) echo "$EPOCHREALTIME" ;; esac
    done <"$WORK/events" >"$WORK/maps" &
    READER_PID=$!
    sleep 0.5  # let xev select its events before the first launch
}
# The watch ends before the X server does (the session's exit hook).
session_on_exit() {
    [ -n "$XEV_PID" ] || return 0
    kill "$XEV_PID" "$READER_PID" 2>/dev/null || true
    wait "$XEV_PID" "$READER_PID" 2>/dev/null || true
}
maps_count() { wc -l <"$WORK/maps"; }
maps_seen() { [ "$(maps_count)" -gt "$1" ]; }
map_time() { sed -n "$1p" "$WORK/maps"; }

# Median (the middle value, the lower of the two middle ones) and maximum
# of the arguments, on one line.
stats() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)], v[NR] }'; }
# median_and_max KEY UNIT VALUES...: the lines "KEY_median_UNIT MEDIAN" and "KEY_max_UNIT MAX".
median_and_max() {
    local key=$1 unit=$2 median max
    shift 2
    read -r median max < <(stats "$@")
    printf '%s_median_%s %s\n%s_max_%s %s\n' "$key" "$unit" "$median" "$key" "$unit" "$max"
}
# value FILE KEY: the value of FILE's first "KEY value" line, the form in
# which every measuring program and script prints its figures.
value() { awk -v k="$2" '$1 == k { $1 = ""; sub(/^ /, ""); print; exit }' "$1"; }
# mib KIB: KiB as MiB, to the hundredth.
mib() { awk -v k="$1" 'BEGIN { printf "%.2f", k / 1024 }'; }
