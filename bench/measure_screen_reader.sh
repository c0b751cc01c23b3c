#!/usr/bin/env bash
# The game with a screen reader on, on a private X server (Xvfb, no window
# manager): the real Orca on the accessibility bus of a private D-Bus
# session, speaking through speech-dispatcher with the voice Debian gives
# it, espeak-ng at Orca's default rate, into a null sink.
#   - the pace of the fall: bench_pacing on the X server, with the bus on;
#   - how soon a piece's colours are heard: a player moves each piece two
#     columns aside once its colours have been said to their end (the
#     scripted player of e2e.orca, tests/e2e/blind_player.sh); from a piece
#     seen on the screen to its colours heard, over PIECES pieces;
#   - what is said while pieces only fall: GAMES games left alone (F2, then
#     no key until the game-over box). Between one piece's words and the
#     next, every other utterance counts, over the fall steps between them
#     (one each 0.5 s).
#
# Usage: measure_screen_reader.sh GAME-BINARY BENCH-PACING-BINARY [PIECES [GAMES]]   (default 10, 3)
# Prints bench_pacing's summary, the delay of each piece, and "key value"
# lines: colours_heard_median, colours_heard_max (seconds), placed (of
# PIECES), pieces, fall_steps, speech_lines, speech_per_fall_step.

[ -n "${STAKARI_PRIVATE_BUS:-}" ] || exec env STAKARI_PRIVATE_BUS=1 dbus-run-session -- bash "$0" "$@"

GAME=${1:?usage: measure_screen_reader.sh GAME-BINARY BENCH-PACING-BINARY [PIECES [GAMES]]}
PACING=${2:?usage: measure_screen_reader.sh GAME-BINARY BENCH-PACING-BINARY [PIECES [GAMES]]}
PIECES=${3:-10}
GAMES=${4:-3}
{ [ -x "$GAME" ] && [ -x "$PACING" ]; } || { echo "no game or bench_pacing binary at $GAME, $PACING" >&2; exit 1; }
# The end-to-end tests' session and screen reading, and their player.
here=$(dirname "$0")
source "$here/../tests/e2e/lib.sh"
source "$here/../tests/e2e/blind_player.sh"
export LC_ALL=C.UTF-8  # figures with a decimal point
for tool in speech-dispatcher /usr/bin/orca /usr/lib/speech-dispatcher-modules/sd_espeak-ng; do command -v "$tool" >/dev/null || fail "$tool not found"; done

start_accessibility_bus
use_player_voice
start_screen_reader

env "${PRIVATE_ENV[@]}" "$PACING" 6 >"$WORK/pacing" 2>"$WORK/pacing.err" ||
    { cat "$WORK/pacing" "$WORK/pacing.err" >&2; fail "bench_pacing failed"; }
cat "$WORK/pacing"

start_game
wait_until 20 "Orca to follow the focus to the playfield" grep -q "SPEECH OUTPUT: 'Игровое поле.'" "$ORCA_LOG"
blind_from=$EPOCHREALTIME
play_blind "$PIECES" russian_words
heard_lines "$blind_from"
for i in "${!DELAYS[@]}"; do echo "piece_$((i + 1))_heard_s ${DELAYS[i]}"; done
printf '%s\n' "${DELAYS[@]}" | sort -n | awk -v placed="$PLACED" '
    { d[NR] = $1 }
    END {
        median = NR % 2 ? d[(NR + 1) / 2] : (d[NR / 2] + d[NR / 2 + 1]) / 2
        printf "colours_heard_median %.3f\ncolours_heard_max %.3f\nplaced %d\n", median, d[NR], placed
    }'
some_box_open || press F2
wait_box Stakari
answer_box Return

# Orca has told the game-over box since utterance $1.
game_over_told() { spoken $(($1 + 1)) | grep -q 'Вот и приплыли!'; }
listen_from=$(spoken_count)
for game in $(seq "$GAMES"); do
    heard=$(spoken_count)
    press F2
    wait_until 60 "the game to end by itself" some_box_open
    wait_box Stakari
    # Answered once told, as a player who listens does: its words mark the
    # game's end below (a box answered at once is never told).
    wait_until 10 "Orca to tell the game-over box" game_over_told "$heard"
    answer_box Return
    echo "game_${game}_over 1"
done

# Orca's log: "HH:MM:SS.micro - SPEECH OUTPUT: '...'". A piece is told by
# its three colours first (the window speaks Russian); the game's start is
# its first piece. The span after the first piece
# of a game is left out: the window's focus is spoken there, as F2 was typed.
grep ' - SPEECH OUTPUT: ' "$ORCA_LOG" | tail -n +"$((listen_from + 1))" | awk '
    function seconds(t, part) { split(t, part, ":"); return part[1] * 3600 + part[2] * 60 + part[3] }
    {
        at = seconds($1)
        if ($0 ~ /SPEECH OUTPUT: .[^ ,.0-9]+,? [^ ,.0-9]+,? [^ ,.0-9]+[.,]/) {
            pieces++
            if (first) { first = 0; last = ""; next }
            if (last != "") { steps += int((at - last) / 0.5 + 0.5); lines += between }
            last = at; between = 0
        } else if (last != "") between++
        if (index($0, "Вот и приплыли!")) { last = ""; first = 1 }
    }
    BEGIN { first = 1 }
    END {
        printf "pieces %d\nfall_steps %d\nspeech_lines %d\nspeech_per_fall_step %.3f\n",
            pieces, steps, lines, steps ? lines / steps : -1
    }'
press Escape
wait_game_end 10
