#!/usr/bin/env bash
# How long Orca's review of the window takes to read the well, on a private
# X server (Xvfb, no window manager) with the real Orca on the accessibility
# bus of a private D-Bus session, speaking with a voice that takes as long
# as espeak-ng (tests/e2e/timed_voice.sh, to nowhere): PIECES pieces land, two columns aside,
# then the review is read from the top of the window, line by line, as far
# as the well's last row. A well row is a line that begins "Row N:" or six
# cells' colours; every line from the first well row to the last counts,
# each said as Orca says it, one utterance a key, and timed as espeak-ng
# takes to say it at 177 words a minute (Orca's default rate).
#
# Usage: measure_review.sh GAME-BINARY [PIECES]   (default 6)
# Prints the lines read and "key value" lines: well_lines (from the first
# well row to the last), other_lines (of those, lines that are no well row),
# well_words, well_speech_s.

[ -n "${STAKARI_PRIVATE_BUS:-}" ] || exec env STAKARI_PRIVATE_BUS=1 dbus-run-session -- bash "$0" "$@"

GAME=${1:?usage: measure_review.sh GAME-BINARY [PIECES]}
PIECES=${2:-6}
[ -x "$GAME" ] || { echo "no game binary at $GAME" >&2; exit 1; }
here=$(dirname "$0")
source "$here/../tests/e2e/lib.sh"
source "$here/../tests/e2e/blind_player.sh"
export LC_ALL=C.UTF-8  # figures with a decimal point
for tool in speech-dispatcher /usr/bin/orca espeak-ng; do command -v "$tool" >/dev/null || fail "$tool not found"; done

start_accessibility_bus
use_timed_voice
start_screen_reader
printf '[Settings]\nColors=3\n' >"$INI"
start_game
wait_until 20 "Orca to follow the focus to the playfield" grep -q "SPEECH OUTPUT: 'Игровое поле.'" "$ORCA_LOG"
choose_english
press F2
wait_until 10 "the first piece" piece_alone_in 3

# piece_told_since N: a new piece's colours told after utterance N.
piece_told_since() { spoken $(($1 + 1)) | grep -qiE '^[a-z]+ [a-z]+ [a-z]+\.'; }
spoken_more_than() { [ "$(spoken_count)" -gt "$1" ]; }

readonly CELL='(empty|blue|green|cyan|red|magenta|yellow|white)'
readonly WELL_ROW="^(Row [0-9]+:|($CELL ){5}$CELL)"
for piece in $(seq "$PIECES"); do
    said=$(spoken_count)
    if [ $((piece % 2)) -eq 1 ]; then press Left Left Down; else press Right Right Down; fi
    wait_until 10 "the next piece" piece_told_since "$said"
done

from=$(spoken_count)
press Insert+KP_Home
for _ in $(seq 30); do
    said=$(spoken_count)
    [ "$(spoken $((from + 1)) | grep -cE "$WELL_ROW")" -lt 12 ] || break
    press KP_Page_Up
    ! stays_false 5 spoken_more_than "$said" || break
done
# The game's news told meanwhile are sentences; no line of the review is.
spoken $((from + 1)) | sed -E 's/ +/ /g; s/ $//' | grep -v '\.$' >"$WORK/review" || true
cat "$WORK/review"
rows=$(grep -nE "$WELL_ROW" "$WORK/review" | cut -d: -f1) || fail "the review read no row of the well"
sed -n "$(head -n 1 <<<"$rows"),$(tail -n 1 <<<"$rows")p" "$WORK/review" >"$WORK/well"
seconds=0
while read -r line; do
    # espeak-ng's WAV: 22050 samples a second of 16 bits, after a 44-byte header.
    bytes=$(printf '%s' "$line" | espeak-ng -v en -s 177 --stdin --stdout 2>/dev/null | wc -c)
    seconds=$(awk -v s="$seconds" -v b="$bytes" 'BEGIN { printf "%.3f", s + (b - 44) / 44100 }')
done <"$WORK/well"
echo "well_lines $(wc -l <"$WORK/well")"
echo "other_lines $(grep -cvE "$WELL_ROW" "$WORK/well" || true)"
echo "well_words $(wc -w <"$WORK/well")"
echo "well_speech_s $seconds"
press Escape
wait_game_end 10
