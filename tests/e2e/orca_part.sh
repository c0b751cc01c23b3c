#!/usr/bin/env bash
# What the screen reader Orca says of a game, from its own log: the real
# Orca on the accessibility bus of a private D-Bus session, speaking through
# speech-dispatcher with a voice that takes as long as espeak-ng at Orca's
# default rate (tests/e2e/timed_voice.sh, to nowhere), plays the real binary.
#   - Start and Pause are reached with Tab and pressed with Return; after
#     Start the playfield has the focus again;
#   - each new piece is told by its colours top to bottom, each move by where
#     the piece will land, each colour cycle by the new colours, each clear
#     by what it removed and the score, in the window's language, matching
#     what the screen shows; nothing while a piece only falls; the next piece
#     (N) and the landing with the columns' heights (L) when asked for;
#   - the game-over box tells the final score;
#   - where-am-I tells the piece, where it lands, the next one, the score and
#     the heights; the review of the window reads the well row by row as the
#     screen shows it, the next piece and the score's digits, three times
#     over, each time as the well is then;
#   - a player who acts only once a piece's colours have been said to their
#     end places at least 9 of 10 pieces two columns aside, in Russian and in
#     English, at the game's own pace;
#   - nothing about accessibility on standard error.
# Usage: orca.sh GAME-BINARY

[ -n "${STAKARI_PRIVATE_BUS:-}" ] || exec env STAKARI_PRIVATE_BUS=1 dbus-run-session -- bash "$0" "$@"

GAME=$1
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/blind_player.sh"

for tool in /usr/bin/orca:orca speech-dispatcher:speech-dispatcher /usr/libexec/at-spi-bus-launcher:at-spi2-core \
    espeak-ng:espeak-ng; do
    command -v "${tool%%:*}" >/dev/null || fail "${tool%%:*} not found: apt-get install ${tool#*:}"
done

start_accessibility_bus
use_timed_voice
start_screen_reader
# Three colours: blocks clear soon, so the score changes within a few pieces.
printf '[Settings]\nColors=3\n' >"$INI"

# ---- what Orca says ---------------------------------------------------------

HEARD=0  # the utterances looked at so far
SAID=
# listen: from now on; wait_spoken SECONDS WHAT PATTERN: Orca says something
# that matches PATTERN whole (an extended regular expression, any letter
# case) after what was looked at; SAID is set to it.
listen() { HEARD=$(spoken_count); }
# orca_wait SECONDS WHAT COMMAND...: waits as wait_until does; a wait that
# runs out is told apart: Orca logs every event it gets, so a debug log that
# has stood still for seconds while the game went on is Orca itself stalled
# (seen after "Interrupting presentation"), not the game.
orca_wait() {
    local seconds=$1 what=$2 deadline quiet
    shift 2
    deadline=$((SECONDS + seconds))
    until "$@"; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            quiet=$(($(date +%s) - $(stat -c %Y "$ORCA_LOG")))
            [ "$quiet" -lt "$ORCA_STALL" ] ||
                fail "Orca itself stalled: its debug log has stood still for ${quiet}s, ending with '$(tail -n 1 "$ORCA_LOG")'; waiting for $what"
            fail "timed out after ${seconds}s waiting for $what"
        fi
        sleep 0.05
    done
}
readonly ORCA_STALL=5  # seconds
wait_spoken() { orca_wait "$1" "Orca to say $2" said_next "$3"; }
spoken_more_than() { [ "$(spoken_count)" -gt "$1" ]; }
said_next() {
    local found
    # Any letter case of Cyrillic too, whatever the test run's locale.
    found=$(spoken $((HEARD + 1)) | LC_ALL=C.UTF-8 grep -inxE -m 1 -- "$1") || return 1
    SAID=${found#*:}
    HEARD=$((HEARD + ${found%%:*}))
}

readonly EN_COLOUR='(blue|green|cyan)' RU_COLOUR='(синий|зелёный|голубой)'  # the three colours in play
readonly EN_THREE="$EN_COLOUR, $EN_COLOUR, $EN_COLOUR"
readonly EN_PIECE="$EN_COLOUR $EN_COLOUR $EN_COLOUR" RU_PIECE="$RU_COLOUR $RU_COLOUR $RU_COLOUR"  # a new piece's words

# seen_well: twelve lines, top row first, of six cells each: "empty" or the
# colour most of the cell's middle shows.
seen_well() {
    shot
    rgb_rows "$FIELD_X" "$FIELD_Y" "$FIELD_WIDTH" "$FIELD_HEIGHT" | awk "$AWK_BLOCK"'
        {
            y = NR - 1; row = int(y * 3 / 100) + 1; dy = y - (row - 1) * 100 / 3
            if (row > 12 || dy < 5 || dy > 28) next
            for (x = 0; x < '"$FIELD_WIDTH"'; x++) {
                column = int(x * 3 / 100) + 1; dx = x - (column - 1) * 100 / 3
                if (column > 6 || dx < 5 || dx > 28) continue
                cells[row, column]++
                colour = palette_colour($(3 * x + 1), $(3 * x + 2), $(3 * x + 3))
                if (colour != "") count[row, column, colour]++
            }
        }
        END {
            split("0000ff blue 00ff00 green 00ffff cyan ff0000 red ff00ff magenta ffff00 yellow ffffff white", pairs, " ")
            for (row = 1; row <= 12; row++) {
                line = ""
                for (column = 1; column <= 6; column++) {
                    name = "empty"
                    for (i = 1; i < 14; i += 2)
                        if (count[row, column, pairs[i]] * 10 >= cells[row, column] * 3) name = pairs[i + 1]
                    line = line (column > 1 ? " " : "") name
                }
                print line
            }
        }'
}

# Options > Language > English, as choose_english does. Under a sanitizer the
# first access key after a box was seen lost now and then: it is typed again
# while no menu has opened for five seconds.
english_by_menu() {
    local try
    for try in 1 2 3; do
        press alt+Cyrillic_o
        stays_false 5 menus_open 1 || break
        [ "$try" -lt 3 ] || fail "the Options menu did not open"
    done
    press Cyrillic_ya
    wait_until 10 "the Language submenu" menus_open 2
    press e
    wait_until 10 "the menus to close" menus_open 0
}

start_game
wait_until 20 "Orca to follow the focus to the playfield" grep -q "SPEECH OUTPUT: 'Игровое поле.'" "$ORCA_LOG"

# ask_next: N, and the next piece Orca tells then in `next` ("blue, cyan, green").
ask_next() {
    press n
    wait_spoken 10 "the next piece asked for" "Next: ($EN_THREE)\."
    next=$(sed -E 's/^Next: (.*)\.$/\1/' <<<"$SAID")
}

# places_nine_of_ten WORDS: the blind player, hearing pieces told by WORDS,
# places at least 9 of 10 pieces where meant; what it heard is shown.
places_nine_of_ten() {
    local from=$EPOCHREALTIME
    play_blind 10 "$1"
    heard_lines "$from"
    printf 'seen to heard: %s s\n' "${DELAYS[@]}"
    [ "$PLACED" -ge 9 ] || fail "only $PLACED of 10 pieces landed where the player meant"
}

step "Tab reaches Start (Pause, unavailable, is passed over); Return on it starts a game, told in Russian"
listen
press Tab
wait_spoken 10 "the Start button" 'Старт push button\.'
press Tab
wait_spoken 10 "the playfield again" 'Игровое поле\.'
press Tab
wait_spoken 10 "the Start button again" 'Старт push button\.'
press Return
wait_spoken 10 "the playfield, which has the focus again" 'Игровое поле\.'
wait_spoken 10 "the first piece's colours" "$RU_PIECE\."

step "a move tells where the piece will land; Tab reaches Stop and Pause, whose Return opens the pause box"
press Left
wait_spoken 10 "the landing" 'Ряд 1, дно\.'
press Tab
wait_spoken 10 "the Stop button" 'Стоп push button\.'
press Tab
wait_spoken 10 "the Pause button" 'Пауза push button\.'
press Return
wait_box Stakari
answer_box Return
step "F2 stops the game, and the game-over box tells the score"
listen
press F2
wait_spoken 10 "the stop" 'Игра остановлена\.'
wait_spoken 10 "the game-over box with the score" 'Вот и приплыли! Очки 0\.'
wait_box Stakari
answer_box Return
# Keys typed before the window is active again would be lost: Orca hears of it as Qt does.
wait_spoken 10 "the playfield again" 'Игровое поле\.'

step "news of a state that has passed is not heard once a new piece is in: where the piece lands, asked just before it lands"
listen
press F2
wait_spoken 10 "the first piece's colours" "$RU_PIECE\."
wait_until 10 "the voice to be quiet" voice_quiet
# Two rows above the floor of the empty well: about a second before it lands.
near_the_floor() { read_field && [ "${TOP[3]}" -ge $((FIELD_HEIGHT - 100 - 67)) ]; }
wait_until 10 "the piece near the floor" near_the_floor
asked=$EPOCHREALTIME
press l
wait_until 10 "the next piece at the top" new_piece_up_top
seen_at=$EPOCHREALTIME
words=$(russian_words "$(seen_piece 3)")
wait_until 10 "the voice to say the new piece, '$words'" heard_since "$asked" "$words" "$seen_at"
sleep 3  # what was still to be said of the landing, the heights, would have been heard by now
heard_lines "$asked"
# Orca hears of the piece some milliseconds after the screen shows it.
stale=$(stale_heard "$asked" "$(awk -v t="$seen_at" 'BEGIN { printf "%.6f", t + 0.3 }')" "$words")
[ -z "$stale" ] || fail "heard after the new piece was in: $stale"
press F2
wait_box Stakari
answer_box Return
wait_spoken 10 "the playfield again" 'Игровое поле\.'

echo "PASS part"
