#!/usr/bin/env bash
# The game with a screen reader on, on a private X server (Xvfb, no window
# manager): the real Orca on the accessibility bus of a private D-Bus
# session, speaking through a silent speech-dispatcher (tests/xsession.sh).
#   - the pace of the fall: bench_pacing on the X server, with the bus on;
#   - what Orca says while pieces only fall: the real game, GAMES games left
#     alone (F2, then no key until the game-over box). Between one piece's
#     announcement and the next, every other utterance counts, over the fall
#     steps between them (one each 0.5 s).
#
# Usage: measure_screen_reader.sh GAME-BINARY BENCH-PACING-BINARY [GAMES]   (default 3)
# Prints bench_pacing's summary, one line per game, and "name value" lines
# for run.sh: pieces, fall_steps, speech_lines, speech_per_fall_step.

[ -n "${STAKARI_PRIVATE_BUS:-}" ] || exec env STAKARI_PRIVATE_BUS=1 dbus-run-session -- bash "$0" "$@"

WORK_PREFIX=stakari-speech
source "$(dirname "$0")/lib.sh"

GAME=${1:?usage: measure_screen_reader.sh GAME-BINARY BENCH-PACING-BINARY [GAMES]}
PACING=${2:?usage: measure_screen_reader.sh GAME-BINARY BENCH-PACING-BINARY [GAMES]}
GAMES=${3:-3}
{ [ -x "$GAME" ] && [ -x "$PACING" ]; } || die "no game or bench_pacing binary at $GAME, $PACING"
need_tools Xvfb xdotool speech-dispatcher /usr/bin/orca

start_xvfb
start_accessibility_bus
start_screen_reader

env "${PRIVATE_ENV[@]}" "$PACING" 6 >"$WORK/pacing" 2>"$WORK/pacing.err" ||
    { cat "$WORK/pacing" "$WORK/pacing.err" >&2; die "bench_pacing failed"; }
cat "$WORK/pacing"

box_open() { [ "$(game_windows | wc -l)" -gt 1 ]; }
launch_game "$GAME"
wait_until 20 "the main window" main_window_shown
for game in $(seq "$GAMES"); do
    xdotool windowfocus --sync "$MAIN_WID" key F2
    wait_until 30 "the game to end by itself" box_open
    box=$(game_windows | grep -vx "$MAIN_WID" | head -n 1)
    xdotool windowfocus --sync "$box" key Return
    wait_until 10 "the box to close" eval '! box_open'
    echo "game $game over"
done
stop_game

# Orca's log: "HH:MM:SS.micro - SPEECH OUTPUT: '...'". A piece is announced
# with its column and the next piece (the window speaks Russian), after the
# score when it changed; the game's start comes with its first piece. The
# span after the first piece is left out: the window's focus is spoken there,
# as F2 was typed.
grep ' - SPEECH OUTPUT: ' "$ORCA_LOG" | awk '
    function seconds(t, part) { split(t, part, ":"); return part[1] * 3600 + part[2] * 60 + part[3] }
    {
        at = seconds($1)
        if ($0 ~ /SPEECH OUTPUT: .(Игра началась\. )?(Очки [0-9]+\. )?[^.]*, столбец [1-6]\. Следующая: [^.]*\..[{[]/) {
            pieces++
            if (index($0, "Игра началась")) { last = ""; next }
            if (last != "") { steps += int((at - last) / 0.5 + 0.5); lines += between }
            last = at; between = 0
        } else if (last != "") between++
        if (index($0, "Вот и приплыли!")) last = ""
    }
    END {
        printf "pieces %d\nfall_steps %d\nspeech_lines %d\nspeech_per_fall_step %.3f\n",
            pieces, steps, lines, steps ? lines / steps : -1
    }'
