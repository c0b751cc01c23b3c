#!/usr/bin/env bash
# After a box closes on Wayland, how long the keyboard belongs to no window:
# keys typed then are lost. Measured in the real game's own protocol log
# (WAYLAND_DEBUG) under a headless weston, from the pause box's destruction
# to the main window's keyboard entry, over RUNS boxes (default 5): once with
# weston's defaults, which fade a closed window out before the next one gets
# the keyboard, and once with that fade-out off (close-animation=none). The
# game destroys the box at once either way; the gap is the compositor's.
#
# Usage: measure_wayland_focus.sh GAME-BINARY WESTON-INPUT-MODULE [RUNS]
# Prints "key value" lines: per box LABEL_box_N_gap_s (LABEL fade or nofade),
# then gap_fade_median_s, gap_fade_max_s, gap_nofade_median_s,
# gap_nofade_max_s.

WORK_PREFIX=stakari-wayland-focus
source "$(dirname "$0")/lib.sh"
# On a failure, the end of what the game and weston said.
session_on_exit() { [ "$1" -eq 0 ] || tail -n 5 "$WORK/game.log" "$WORK/weston.log" >&2; }

GAME=${1:?usage: measure_wayland_focus.sh GAME-BINARY WESTON-INPUT-MODULE [RUNS]}
MODULE=${2:?usage: measure_wayland_focus.sh GAME-BINARY WESTON-INPUT-MODULE [RUNS]}
RUNS=${3:-5}
[ -x "$GAME" ] || die "no game binary at $GAME"
[ -f "$MODULE" ] || die "no weston input module at $MODULE"
need_tools weston
GAME=$(realpath "$GAME") MODULE=$(realpath "$MODULE")
LOG=$WORK/game.log

# key CODE: an evdev key typed on weston's keyboard.
key() { echo "key $1" >"$WESTON_INPUT"; }
readonly KEY_RETURN=28 KEY_SPACE=57 KEY_F2=60

count() { grep -c -- "$1" "$LOG" || true; }
more_than() { [ "$(count "$1")" -gt "$2" ]; }

# gaps LABEL: RUNS pause boxes in one game; each gap in seconds on a line.
gaps() {
    PRIVATE_ENV+=(WAYLAND_DEBUG=1)
    launch_game "$GAME" "$WORK"
    wait_until 20 "the main window" more_than 'wl_keyboard@[0-9]*\.enter(' 0
    key $KEY_F2
    local run boxes destroyed entries
    for ((run = 1; run <= RUNS; run++)); do
        boxes=$(count 'set_parent(') destroyed=$(count 'xdg_toplevel@[0-9]*\.destroy()')
        key $KEY_SPACE
        wait_until 10 "the pause box" more_than 'set_parent(' "$boxes"
        wait_until 10 "the box to have the keyboard" last_focus_is enter
        entries=$(count 'wl_keyboard@[0-9]*\.enter(')
        key $KEY_RETURN
        wait_until 10 "the box to close" more_than 'xdg_toplevel@[0-9]*\.destroy()' "$destroyed"
        wait_until 10 "the keyboard back" more_than 'wl_keyboard@[0-9]*\.enter(' "$entries"
        awk -v label="$1" -v run="$run" -v destroyed="$destroyed" -v entries="$entries" '
            function ms(line) { sub(/^\[ */, "", line); sub(/\].*/, "", line); return line + 0 }
            /xdg_toplevel@[0-9]*\.destroy\(\)/ && ++d == destroyed + 1 { gone = ms($0) }
            /wl_keyboard@[0-9]*\.enter\(/ && ++e == entries + 1 { back = ms($0) }
            END { printf "%s_box_%d_gap_s %.4f\n", label, run, (back - gone) / 1000 }' "$LOG"
    done
    stop_game
}
last_focus_is() { [ "$(grep -oE 'wl_keyboard@[0-9]+\.(enter|leave)' "$LOG" | tail -n 1 | sed 's/.*\.//')" = "$1" ]; }

start_weston "$MODULE"
gaps fade | tee "$WORK/fade"
stop_session_process "$WESTON_PID"
printf '[shell]\nclose-animation=none\n' >"$WORK/weston.ini"
start_weston "$MODULE" "$WORK/weston.ini"
gaps nofade | tee "$WORK/nofade"

for label in fade nofade; do
    mapfile -t seconds < <(awk '$1 ~ /_gap_s$/ { print $2 }' "$WORK/$label")
    median_and_max "gap_$label" s "${seconds[@]}"
done
