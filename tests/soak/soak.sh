#!/usr/bin/env bash
# An evening of play, for the faults that only show after many games: the
# real binary on a desktop, random player input (the game's keys, F2 to F7,
# Return, Tab, Escape, the menus' access keys with Alt in both layouts,
# clicks, the keyboard moving to another window and back, minimise and
# restore, the desktop closing one of the game's windows), the game
# launched again whenever it exits, for a given number of minutes. Not part
# of CI's run: run it on a sanitizer build for faults, on a Release build for
# memory. For a sanitizer build, set the sanitizers' options as CI does:
#   ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp UBSAN_OPTIONS=print_stacktrace=1
#
# Usage: soak.sh DESKTOP MINUTES GAME HELPER [RESULTS-FOLDER]
#   DESKTOP  x11 (openbox on Xvfb, with Orca), sway or weston
#   HELPER   x11: the close-window helper (build/tests/e2e/stakari_close_window);
#            sway: the Wayland input client (build/tests/e2e/stakari_wayland_input);
#            weston: the input module (build/tests/e2e/stakari_weston_input.so)
# SOAK_STAY=1 leaves out whatever ends the program (Escape, Exit, the
# desktop's close), so that one process plays the whole time: its resident
# memory per 5 minutes is then one program's. SOAK_HEAP=1 also samples the
# game's heap (tests/soak/heap_sampler.c, built with cc): what it holds from
# the allocator and what the allocator holds from the system.
#
# It reports launches, actions, exits by status, sanitizer reports, hangs
# (the game's main thread answers no accessibility call for more than 5 s
# while it has the keyboard), spells with a game process whose main window
# is not on the screen (other than while the soak has it minimised, or while
# it ends: a box on the screen alone is no game to the player), the lines on
# its standard error, and the resident memory per 5 minutes. Everything is
# also kept in RESULTS-FOLDER (each launch's output, the samples).

[ -n "${STAKARI_PRIVATE_BUS:-}" ] || exec env STAKARI_PRIVATE_BUS=1 dbus-run-session -- bash "$0" "$@"

SOAK_DESKTOP=$1
MINUTES=$2
GAME=$3
HELPER=$4
RESULTS=$(realpath -m "${5:-soak-$SOAK_DESKTOP-$(date +%Y%m%d-%H%M%S)}")
case $SOAK_DESKTOP in
x11) DESKTOP=openbox CLOSE_WINDOW=$HELPER ;;
sway) DESKTOP=sway DESKTOP_HELPER=$HELPER ;;
weston) DESKTOP=weston DESKTOP_HELPER=$HELPER ;;
*)
    echo "usage: soak.sh x11|sway|weston MINUTES GAME HELPER [RESULTS-FOLDER]" >&2
    exit 2
    ;;
esac
mkdir -p "$RESULTS"
# The list of leak suppressions used, printed at each exit, is the
# sanitizer's and not the game's output: it is left out of the counted lines.
[ -z "${LSAN_OPTIONS:-}" ] || export LSAN_OPTIONS=$LSAN_OPTIONS:print_suppressions=0
source "$(dirname "$0")/../e2e/lib.sh"
set +e  # a failed probe is a figure, not the end of the soak
fail() {
    echo "soak: $*" >&2
    exit 1
}
session_fail() { fail "$@"; }

# The accessibility bus's socket in the session's own runtime folder: soaks
# run side by side with one HOME would share one socket path.
export XDG_RUNTIME_DIR=$RUNTIME_DIR
start_accessibility_bus
[ "$SOAK_DESKTOP" != x11 ] || start_screen_reader
# In a sanitizer build: Qt's plugins are unloaded at the end, and only a
# full unwind finds their allocations' suppressions and tells whose a leak is.
[ -z "${ASAN_OPTIONS:-}" ] || PRIVATE_ENV+=("ASAN_OPTIONS=$ASAN_OPTIONS:fast_unwind_on_malloc=0")
if [ -n "${SOAK_HEAP:-}" ]; then
    cc -O2 -shared -fPIC -o "$RESULTS/heap_sampler.so" "$(dirname "$0")/heap_sampler.c" -lpthread ||
        fail "cannot build the heap sampler"
fi
A11Y_BUS=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress |
    tr -d ' ')

# ---- the desktop's windows --------------------------------------------------

sway_windows() {  # con id, pid, focused, visible
    swaymsg -t get_tree | python3 -c '
import json, sys
def walk(node):
    if node.get("pid"):
        print(node["id"], node["pid"], int(node["focused"]), int(node.get("visible", False)))
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))'
}

# game_windows: the game's windows on the screen, one id a line.
game_windows() {
    case $SOAK_DESKTOP in
    x11) xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null ;;
    sway) sway_windows | awk -v pid="$GAME_PID" '$2 == pid && $4 == 1 { print $1 }' ;;
    weston) echo unknown ;;  # weston tells no client of the others' windows
    esac
}

# main_shown: the game's main window is on the screen.
main_shown() {
    case $SOAK_DESKTOP in
    x11) xwininfo -id "$MAIN_WID" 2>/dev/null | grep -q 'Map State: IsViewable' ;;
    sway) sway_windows | awk -v id="$MAIN_WID" '$1 == id && $4 == 1 { found = 1 } END { exit !found }' ;;
    esac
}

has_keyboard() {
    case $SOAK_DESKTOP in
    x11) [ "$(xdotool getwindowfocus getwindowpid 2>/dev/null)" = "$GAME_PID" ] ;;
    sway) sway_windows | awk -v pid="$GAME_PID" '$2 == pid && $3 == 1 { found = 1 } END { exit !found }' ;;
    weston) [ "$AWAY" = 0 ] ;;
    esac
}

OTHER=
start_other_window() {
    case $SOAK_DESKTOP in
    x11)
        env "${PRIVATE_ENV[@]}" xmessage -geometry +0+0 "another program" >/dev/null 2>&1 &
        OTHER_PIDS+=($!)
        wait_until 10 "the other window" other_window_x11
        ;;
    *)
        env "${PRIVATE_ENV[@]}" weston-flower >/dev/null 2>&1 &
        OTHER=$!
        OTHER_PIDS+=("$OTHER")
        ;;
    esac
}
other_window_x11() { OTHER=$(xdotool search --onlyvisible --class Xmessage 2>/dev/null | head -n 1) && [ -n "$OTHER" ]; }

# ---- the player ---------------------------------------------------------------

# Keys by xdotool's names; on Wayland by their evdev codes.
KEYS=(Left Right Up Down Down space space F2 F2 F3 F4 F5 F6 F7 Return Return Tab Escape)
declare -A EVDEV=([Left]=105 [Right]=106 [Up]=103 [Down]=108 [space]=57 [F2]=60 [F3]=61 [F4]=62 [F5]=63
    [F6]=64 [F7]=65 [Return]=28 [Tab]=15 [Escape]=1 [alt]=56 [g]=34 [o]=24 [h]=35 [x]=45 [c]=46 [p]=25)
# The menus' access keys: Game, Options, Help in English and Russian; the
# Wayland keyboards have the US layout only.
MENU_LETTERS=(g o h x c p Cyrillic_i Cyrillic_o Cyrillic_ha Cyrillic_ya Cyrillic_er)

type_key() {  # type_key NAME [alt]
    if [ "$SOAK_DESKTOP" = x11 ]; then
        xdotool key --delay 30 "${2:+alt+}$1" 2>/dev/null
        return
    fi
    local code=${EVDEV[$1]:-}
    [ -n "$code" ] || return 0
    if [ -n "${2:-}" ]; then
        printf 'down 56\nkey %s\nup 56\n' "$code" >"$INPUT_FIFO"
    else
        echo "key $code" >"$INPUT_FIFO"
    fi
}

click_somewhere() {
    local x=$((RANDOM % 1024)) y=$((RANDOM % 768))
    if [ "$SOAK_DESKTOP" = x11 ]; then
        # Mostly into the game's windows: a random one of them, a random point.
        local wid
        wid=$(game_windows | shuf -n 1)
        if [ -n "$wid" ] && ((RANDOM % 4)); then
            read -r wx wy ww wh <<<"$(client_geometry "$wid" 2>/dev/null)"
            [ -n "${wh:-}" ] && x=$((wx + RANDOM % ww)) y=$((wy + RANDOM % wh))
        fi
        xdotool mousemove "$x" "$y" click 1 2>/dev/null
    else
        wl_click "$x" "$y"
    fi
}

MINIMISED=0 AWAY=0
go_away() {
    AWAY=1
    case $SOAK_DESKTOP in
    x11) xdotool windowactivate "$OTHER" 2>/dev/null ;;
    sway) swaymsg "[pid=$OTHER] focus" >/dev/null 2>&1 ;;
    weston) wl_click 40 60 ;;  # weston puts the new window near the top-left corner
    esac
}
come_back() {
    AWAY=0
    case $SOAK_DESKTOP in
    x11) xdotool windowactivate "$MAIN_WID" 2>/dev/null ;;
    sway) swaymsg "[pid=$GAME_PID] focus" >/dev/null 2>&1 ;;
    weston) click_somewhere ;;
    esac
}
minimise() {
    case $SOAK_DESKTOP in
    x11) xdotool windowminimize "$MAIN_WID" 2>/dev/null && MINIMISED=1 ;;
    sway) swaymsg "[con_id=$MAIN_WID] move scratchpad" >/dev/null 2>&1 && MINIMISED=1 ;;
    esac
}
restore() {  # as a taskbar does
    MINIMISED=0
    case $SOAK_DESKTOP in
    x11) xdotool windowactivate "$MAIN_WID" 2>/dev/null ;;
    sway) swaymsg "[con_id=$MAIN_WID] scratchpad show" >/dev/null 2>&1 ;;
    esac
}
desktop_close() {  # one of the game's windows, a box or the main one
    local wid
    wid=$(game_windows | shuf -n 1)
    [ -n "$wid" ] || return 0
    case $SOAK_DESKTOP in
    x11) "$CLOSE_WINDOW" "$wid" 2>/dev/null ;;
    sway) swaymsg "[con_id=$wid] kill" >/dev/null 2>&1 ;;
    esac
}

ACTIONS=0
declare -A TIMES
act() {
    local roll=$((RANDOM % 100)) what key=
    if ((MINIMISED)); then
        what=restore
        restore
    elif ((AWAY)); then
        what=back
        come_back
    elif ((roll < 55)); then
        key=${KEYS[RANDOM % ${#KEYS[@]}]}
        [ -z "${SOAK_STAY:-}" ] || [ "$key" != Escape ] || key=Down
        what=key
        type_key "$key"
    elif ((roll < 67)); then
        what=menu
        key=${MENU_LETTERS[RANDOM % ${#MENU_LETTERS[@]}]}
        [ -z "${SOAK_STAY:-}" ] || [ "$key" != x ] || key=g  # E&xit, with the Game menu open
        type_key "$key" alt
    elif ((roll < 82)); then
        what=click
        click_somewhere
    elif ((roll < 90)); then
        what=away
        go_away
    elif ((roll < 96)) && [ "$SOAK_DESKTOP" != weston ]; then
        what=minimise
        minimise
    elif [ -z "${SOAK_STAY:-}" ] && [ "$SOAK_DESKTOP" != weston ]; then
        what=close
        desktop_close
    else
        what=key
        type_key Down
    fi
    ACTIONS=$((ACTIONS + 1))
    TIMES[$what]=$((${TIMES[$what]:-0} + 1))
    echo "$EPOCHREALTIME $LAUNCHES $what ${key:-}" >>"$RESULTS/actions.txt"
}

# ---- the game, watched ------------------------------------------------------

LAUNCHES=0 HANGS=0 SPELLS=0 SPELL_SECONDS=0 SPELL_START=
declare -A EXITS
A11Y_NAME=

launch() {
    LAUNCHES=$((LAUNCHES + 1))
    MINIMISED=0 AWAY=0 A11Y_NAME="" MAIN_WID=""
    local shared=("${PRIVATE_ENV[@]}")  # the heap sampler goes into the game alone
    [ -z "${SOAK_HEAP:-}" ] || PRIVATE_ENV+=("LD_PRELOAD=$RESULTS/heap_sampler.so" "SOAK_HEAP_OUT=$RESULTS/heap")
    launch_game "$GAME" "$WORK"
    PRIVATE_ENV=("${shared[@]}")
    local deadline=$((SECONDS + 60))
    while [ "$SECONDS" -lt "$deadline" ] && game_running; do
        case $SOAK_DESKTOP in
        x11) MAIN_WID=$(xdotool search --onlyvisible --pid "$GAME_PID" --name '^Stakari$' 2>/dev/null | head -n 1) ;;
        sway) MAIN_WID=$(sway_windows | awk -v pid="$GAME_PID" '$2 == pid { print $1; exit }') ;;
        weston) sleep 3 && MAIN_WID=weston ;;
        esac
        [ -z "$MAIN_WID" ] || break
        sleep 0.2
    done
    [ "$SOAK_DESKTOP" != x11 ] || [ -z "$MAIN_WID" ] || xdotool windowactivate "$MAIN_WID" 2>/dev/null
}

ended() {  # the launch's end: its status and its output kept
    local status=0
    wait "$GAME_PID" || status=$?
    EXITS[$status]=$((${EXITS[$status]:-0} + 1))
    cp "$WORK/game.log" "$RESULTS/launch-$LAUNCHES.log"
    GAME_PID=
}

# The game's connection on the accessibility bus, by its process id.
find_a11y_name() {
    busctl --address="$A11Y_BUS" list --no-pager --no-legend >"$RESULTS/a11y-names.txt" 2>&1
    A11Y_NAME=$(busctl --address="$A11Y_BUS" list --no-pager --no-legend 2>/dev/null |
        awk -v pid="$GAME_PID" '$1 ~ /^:/ && $2 == pid { print $1; exit }')
    [ -n "$A11Y_NAME" ]
}

# probe: asks the game's main thread for its root's child count; a hang is
# no answer within 5 s while the game has the keyboard.
PROBES=0
probe() {
    [ -n "$A11Y_NAME" ] || find_a11y_name || return 0
    PROBES=$((PROBES + 1))
    local start=$EPOCHSECONDS
    timeout 7 busctl --address="$A11Y_BUS" --timeout=5 get-property "$A11Y_NAME" /org/a11y/atspi/accessible/root \
        org.a11y.atspi.Accessible ChildCount >/dev/null 2>&1 && return 0
    # A quick refusal is a connection that went (the program is ending), no hang.
    if ((EPOCHSECONDS - start < 5)); then
        A11Y_NAME=
        return 0
    fi
    game_running || return 0
    if has_keyboard; then
        HANGS=$((HANGS + 1))
        echo "$EPOCHREALTIME hang: no answer in $((EPOCHSECONDS - start)) s (launch $LAUNCHES)" >>"$RESULTS/events.txt"
    fi
}

# spells: a game process whose main window is not on the screen, though
# the soak has not minimised it. One that ends as the process ends is its exit
# (a sanitizer build checks for leaks then), unless it lasted 10 s; one of a
# minute ends the process, which would never come back.
watch_windows() {
    [ "$SOAK_DESKTOP" != weston ] || return 0
    if game_running && ((!MINIMISED)) && ! main_shown; then
        [ -n "$SPELL_START" ] || SPELL_START=$EPOCHSECONDS
        if ((EPOCHSECONDS - SPELL_START >= 60)); then
            end_spell "no main window for a minute: the process ended"
            kill "$GAME_PID"
        fi
    elif [ -n "$SPELL_START" ]; then
        end_spell "no main window"
    fi
}
end_spell() {  # end_spell WHAT [exit]
    local length=$((EPOCHSECONDS - SPELL_START))
    SPELL_START=
    # A closed window's process takes a moment to end, a box a moment to show.
    ((length >= 2)) || return 0
    [ "${2:-}" != exit ] || ((length >= 10)) || return 0
    SPELLS=$((SPELLS + 1)) SPELL_SECONDS=$((SPELL_SECONDS + length))
    echo "$EPOCHREALTIME $1 for $length s (launch $LAUNCHES)" >>"$RESULTS/events.txt"
}

sample_memory() {
    local rss
    rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$GAME_PID/status" 2>/dev/null) || return 0
    [ -n "$rss" ] && echo "$((SECONDS - START)) $LAUNCHES $rss" >>"$RESULTS/rss.txt"
}

# ---- the evening ------------------------------------------------------------

: >"$RESULTS/events.txt"
: >"$RESULTS/rss.txt"
: >"$RESULTS/actions.txt"
start_other_window
START=$SECONDS
END=$((START + MINUTES * 60))
NEXT_PROBE=0 NEXT_SAMPLE=0
while [ "$SECONDS" -lt "$END" ]; do
    if [ -z "$GAME_PID" ]; then
        launch
        continue
    fi
    if ! game_running; then
        [ -z "$SPELL_START" ] || end_spell "no main window until the process ended" exit
        ended
        continue
    fi
    act
    sleep "0.$((RANDOM % 4 + 1))"
    watch_windows
    if [ "$SECONDS" -ge "$NEXT_PROBE" ]; then
        probe
        NEXT_PROBE=$((SECONDS + 3))
    fi
    if [ "$SECONDS" -ge "$NEXT_SAMPLE" ]; then
        sample_memory
        NEXT_SAMPLE=$((SECONDS + 10))
    fi
done
if [ -n "$GAME_PID" ]; then
    type_key Escape
    sleep 3
    game_running && kill "$GAME_PID"
    ended
fi

# ---- the report -------------------------------------------------------------

{
    echo "soak on $SOAK_DESKTOP, $MINUTES minutes, $(basename "$GAME") ($GAME)"
    echo "launches: $LAUNCHES"
    echo -n "actions: $ACTIONS ("
    for what in "${!TIMES[@]}"; do echo -n "$what ${TIMES[$what]}; "; done
    echo ")"
    echo -n "exits by status: "
    for status in "${!EXITS[@]}"; do echo -n "$status: ${EXITS[$status]}; "; done
    echo
    echo "sanitizer reports: $(cat "$RESULTS"/launch-*.log | grep -cE 'ERROR: (Address|Leak)Sanitizer|runtime error:')"
    echo "hangs (no answer > 5 s with the keyboard): $HANGS in $PROBES probes"
    [ "$SOAK_DESKTOP" = weston ] && echo "spells without the main window on the screen: not seen on weston" ||
        echo "spells without the main window on the screen: $SPELLS, $SPELL_SECONDS s in all"
    echo "standard error: $(cat "$RESULTS"/launch-*.log | wc -l) lines; the most frequent:"
    cat "$RESULTS"/launch-*.log | sed 's/[0-9][0-9]*/N/g' | sort | uniq -c | sort -rn | head -n 8
    echo "resident memory, MiB, per 5 minutes (first, mean, last sample; launches):"
    awk '{ b = int($1 / 300); n[b]++; s[b] += $3; if (!(b in f)) f[b] = $3; l[b] = $3
           if (!((b, $2) in seen)) { seen[b, $2] = 1; k[b] = k[b] " " $2 } }
         END { for (i = 0; i in n; i++) printf "  %3d-%3d min: %.1f %.1f %.1f;%s\n", i * 5, i * 5 + 5,
               f[i] / 1024, s[i] / n[i] / 1024, l[i] / 1024, k[i] }' "$RESULTS/rss.txt"
    if [ -n "${SOAK_HEAP:-}" ]; then
        echo "heap, MiB, per 5 minutes of each launch (least and most held by the program; most from the system):"
        for samples in "$RESULTS"/heap.*; do
            [ -f "$samples" ] || continue
            echo "  process ${samples##*.}:"
            awk '{ b = int($1 / 300); if (!(b in lo) || $2 < lo[b]) lo[b] = $2; if ($2 > hi[b]) hi[b] = $2
                   if ($3 > sys[b]) sys[b] = $3 }
                 END { for (i = 0; i in lo; i++) printf "    %3d-%3d min: %.3f %.3f; %.3f\n", i * 5, i * 5 + 5,
                       lo[i] / 1048576, hi[i] / 1048576, sys[i] / 1048576 }' "$samples"
        done
    fi
} | tee "$RESULTS/report.txt"
