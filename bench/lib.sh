# shellcheck shell=bash
# Shared pieces of the measurement scripts, sourced by each of them: a
# private X server without a window manager, the real game started on it
# with private home, settings and runtime folders, and everything torn down
# on exit. The sourcing script sets WORK_PREFIX (a name for its temporary
# folder) first.

set -euo pipefail

WORK=$(mktemp -d "${TMPDIR:-/tmp}/${WORK_PREFIX:-stakari-bench}.XXXXXX")
mkdir -p "$WORK/home/.cache" "$WORK/config" "$WORK/runtime"
chmod 700 "$WORK/runtime"
XVFB_PID=
GAME_PID=

die() {
    echo "$(basename "$0"): $*" >&2
    exit "${DIE_STATUS:-1}"
}

stop_game() {
    [ -n "$GAME_PID" ] || return 0
    kill -KILL "$GAME_PID" 2>/dev/null || true
    wait "$GAME_PID" 2>/dev/null || true
    GAME_PID=
}

bench_cleanup() {
    local status=$?
    stop_game
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
    rm -rf "$WORK"
    exit "$status"
}
trap bench_cleanup EXIT
trap 'exit 130' INT TERM

need_tools() {
    local tool
    for tool in "$@"; do command -v "$tool" >/dev/null || die "$tool not found"; done
}

# now: seconds since the epoch, to the microsecond.
now() { echo "$EPOCHREALTIME"; }

# wait_until SECONDS WHAT COMMAND...: polls COMMAND every 10 ms until it succeeds.
wait_until() {
    local seconds=$1 what=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || die "timed out after ${seconds}s waiting for $what"
        sleep 0.01
    done
}

# The X server picks a free display itself (-displayfd), so runs may overlap.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
        3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    wait_until 10 "the X server" test -s "$WORK/display"
    DISPLAY=:$(head -n 1 "$WORK/display")
    export DISPLAY
}

# The environment of a program run on the X server with the private folders,
# as the game would run for a new user: `env "${PRIVATE_ENV[@]}" COMMAND...`.
PRIVATE_ENV=(-u WinDir -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR QT_QPA_PLATFORM=xcb
    HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/runtime"
    XDG_CACHE_HOME="$WORK/home/.cache")

# start_game GAME: the game in the background, its PID in GAME_PID (env
# execs the game, so the PID is the game's own).
start_game() {
    env "${PRIVATE_ENV[@]}" "$1" >"$WORK/game.log" 2>&1 &
    GAME_PID=$!
}

game_running() {
    local state
    # the name in field 2 may hold blanks: the state follows its closing parenthesis
    [ -n "$GAME_PID" ] && state=$(sed 's/.*) //; s/ .*//' "/proc/$GAME_PID/stat" 2>/dev/null) && [ -n "$state" ] &&
        [ "$state" != Z ]
}

# game_windows: the game's visible top-level windows titled "Stakari": the
# main window, and the message boxes, which carry the same title.
game_windows() { xdotool search --onlyvisible --pid "$GAME_PID" --name '^Stakari$' 2>/dev/null || true; }

main_window_shown() {
    game_running || die "the game ended during start-up: $(cat "$WORK/game.log")"
    MAIN_WID=$(game_windows | head -n 1)
    [ -n "$MAIN_WID" ]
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
