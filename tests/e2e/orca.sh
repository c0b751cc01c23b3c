#!/usr/bin/env bash
# What the screen reader Orca says of a game, from its own log: the real
# Orca on the accessibility bus of a private D-Bus session, speaking through
# speech-dispatcher with the voice Debian gives it (espeak-ng, at Orca's
# default rate, into a null sink), plays the real binary.
#   - Start and Pause are reached with Tab and pressed with Return; after
#     Start the playfield has the focus again;
#   - each new piece is told by its colours top to bottom, each move by where
#     the piece will land, each colour cycle by the new colours, each clear
#     by what it removed and the score, in the window's language, matching
#     what the screen shows; nothing while a piece only falls; the next piece
#     (N) and the landing with the columns' heights (L) when asked for;
#   - the game-over box tells the final score;
#   - news of a piece that has landed is not heard once the next one is in;
#   - the event sounds reach the sound server, each by its name;
#   - where-am-I tells the piece, where it lands, the next one, the score and
#     the heights; the review of the window, left open while pieces land,
#     reads the well three times over, each time as the screen shows it
#     then: its rows from the top, nothing between them, each block by its
#     column, and beside the rows the next piece, Stop, Pause and the
#     score's digits; where-am-I in it the heights the screen shows;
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
    /usr/lib/speech-dispatcher-modules/sd_espeak-ng:speech-dispatcher-espeak-ng; do
    command -v "${tool%%:*}" >/dev/null || fail "${tool%%:*} not found: apt-get install ${tool#*:}"
done

start_accessibility_bus
use_player_voice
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
# runs out while Orca is stuck in the middle of an event (its debug log
# opens each event it handles with "vvvvv PROCESS" and closes it with
# "^^^^^ PROCESS", and has stood still since one it opened) is told apart as
# Orca's own stall, not the game's fault. It still fails the test: what the
# game would have made Orca say is unknown.
orca_wait() {
    local seconds=$1 what=$2 deadline quiet
    shift 2
    deadline=$((SECONDS + seconds))
    until "$@"; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            quiet=$(($(date +%s) - $(stat -c %Y "$ORCA_LOG")))
            if [ "$quiet" -ge "$ORCA_STALL" ] && orca_in_event; then
                fail "Orca itself stalled: its debug log has stood still for ${quiet}s inside" \
                    "'$(grep -E '^vvvvv PROCESS' "$ORCA_LOG" | tail -n 1)', ending with '$(grep . "$ORCA_LOG" | tail -n 1)';" \
                    "waiting for $what"
            fi
            fail "timed out after ${seconds}s waiting for $what"
        fi
        sleep 0.05
    done
}
readonly ORCA_STALL=5  # seconds
orca_in_event() { awk '/^vvvvv PROCESS/ { open = 1 } /^\^\^\^\^\^ PROCESS/ { open = 0 } END { exit !open }' "$ORCA_LOG"; }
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

start_game
wait_until 20 "Orca to follow the focus to the playfield" grep -q "SPEECH OUTPUT: 'Игровое поле.'" "$ORCA_LOG"

# ask_next: N, and the next piece Orca tells then in `next` ("blue, cyan, green").
ask_next() {
    press n
    wait_spoken 10 "the next piece asked for" "Next: ($EN_THREE)\."
    next=$(sed -E 's/^Next: (.*)\.$/\1/' <<<"$SAID")
}

# back_from_box WORDS: Return on the box in BOX, and Orca tells the
# playfield (WORDS) again. Keys typed before the window is active again would
# be lost: Orca hears of that as Qt does, so the wait is for what it says
# after the Return, not for an earlier word of the same.
back_from_box() {
    listen
    answer_box Return
    wait_spoken 10 "the playfield again" "$1"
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

step "a move tells where the piece will land (the last one against the wall is refused); Tab reaches Stop and Pause, whose Return opens the pause box"
press Left Left Left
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
back_from_box 'Игровое поле\.'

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
sleep 3  # the heights would have been said by now, after the landing
heard_lines "$asked"
# Orca hears of the piece some milliseconds after the screen shows it.
stale=$(heard_to_end "$asked" "$(awk -v t="$seen_at" 'BEGIN { printf "%.6f", t + 0.3 }')" '^(Столбец|Высоты) ')
[ -z "$stale" ] || fail "heard of the piece that had landed, after the new one was in: $stale"
press F2
wait_box Stakari
answer_box Return
wait_spoken 10 "the playfield again" 'Игровое поле\.'

step "in Russian, at the game's pace: a player who waits for each piece's colours places it"
places_nine_of_ten russian_words
some_box_open || press F2
wait_box Stakari
back_from_box 'Игровое поле\.'

step "in English: each piece with its colours as the screen shows them"
choose_english
listen
press F2
# Seen first: Orca may tell it only once it has landed, on a busy machine.
wait_until 10 "the first piece alone in column 3" piece_alone_in 3
seen=$(seen_piece 3)
wait_spoken 10 "the first piece" "($EN_PIECE)\."
piece=$(sed -E 's/^(.*)\.$/\1/; s/ /, /g' <<<"$SAID")
[ "${piece,}" = "$seen" ] || fail "Orca told the first piece as '${piece,}', the screen showed '$seen'"

# The piece told last up to utterance N, as "blue, cyan, green".
piece_told() { spoken 1 | head -n "$1" | sed -nE 's/^([a-z]+) ([a-z]+) ([a-z]+)\.( .*)?$/\1, \2, \3/ip' | tail -n 1; }

step "a colour cycle tells the new order (the bottom colour on top), a move where the piece lands"
# A piece of one colour looks the same cycled: such a piece is dropped. On a
# slow machine the piece may land before the key arrives, and the key then
# goes to the next one: the cycle told is checked against the piece told
# before it.
listen
for _ in 1 2 3 4 5; do
    IFS=, read -r top middle bottom <<<"$(piece_told "$(spoken_count)" | tr -d ' ')"
    if [ "${top,,}" != "${middle,,}" ] || [ "${middle,,}" != "${bottom,,}" ]; then break; fi
    press Down
    wait_spoken 10 "the next piece" "$EN_PIECE\.( .*)?"
done
press Up
wait_spoken 10 "the cycled colours" "$EN_PIECE\."
IFS=, read -r top middle bottom <<<"$(piece_told "$((HEARD - 1))" | tr -d ' ')"
[ "${SAID,,}" = "${bottom,,} ${top,,} ${middle,,}." ] || fail "Orca said '$SAID' for a cycle of $top, $middle, $bottom"
press Right
wait_spoken 10 "where it lands" 'Row [0-9]+, [a-z]+\.'

step "nothing while a new piece only falls: two rows down, not a word"
press Down
wait_spoken 10 "the next piece" "$EN_PIECE\.( .*)?"
listen
new_piece_at_the_top() { read_field && [ "${TOP[3]}" -ge 0 ] && [ "${TOP[3]}" -lt 33 ]; }
wait_until 10 "the new piece at the top of column 3" new_piece_at_the_top
fell_from=${TOP[3]}
fallen_two_rows() { read_field && [ "${TOP[3]}" -ge $((fell_from + 66)) ]; }
wait_until 10 "the piece to fall two rows" fallen_two_rows
[ "$(spoken_count)" -eq "$HEARD" ] || fail "Orca spoke while the piece fell: $(spoken $((HEARD + 1)))"

step "N tells the next piece, which comes next; a clear tells what it removed and the score, without leading zeros"
score=
for turn in $(seq 24); do
    ask_next
    press Down
    wait_spoken 10 "the next piece" "($EN_PIECE)\.( .*)?"
    now=$(sed -E 's/^([a-z]+) ([a-z]+) ([a-z]+)\..*/\1, \2, \3/i' <<<"$SAID")
    [ "${now,,}" = "${next,,}" ] || fail "the new piece is '$now', the one asked for as next was '$next'"
    if [[ $SAID =~ \.\ ((Chain\ [0-9]+:\ )?[A-Za-z]+\ [0-9]+(,\ [a-z]+\ [0-9]+)*\.\ )+Score\ ([0-9]+)\.$ ]]; then
        score=${BASH_REMATCH[4]}
        break
    fi
    some_box_open && fail "the game ended before any block cleared"
    # Spread the pieces over the well: 0, 2 left, 1 left, 1 right, 2 right, 3 right.
    case $((turn % 6)) in
    1) press Left Left ;; 2) press Left ;; 4) press Right ;; 5) press Right Right ;; 0) press Right Right Right ;;
    esac
done
[ -n "$score" ] || fail "no score was told in 24 pieces"
[[ $score =~ ^[1-9][0-9]*$ ]] || fail "the score was told as '$score'"

# The piece goes on falling meanwhile and may land, clear and bring the next
# one on a slow machine: from here on the score is the last one told.
scores_from=$HEARD  # the utterance that told the first score
last_score_told() { spoken "$scores_from" | sed -nE 's/.* Score ([0-9]+)\.$/\1/p' | tail -n 1; }

step "L tells where the piece lands and the heights; where-am-I the piece, its landing, the next piece, the score, the heights"
press l
wait_spoken 10 "the landing and the heights" 'Column [1-6], row [0-9]+, [a-z]+\. Heights( [0-9]+){6}\.'
press KP_Enter
wait_spoken 10 "the playfield's state" \
    "Playfield\.? $EN_THREE\. Column [1-6], row [0-9]+, [a-z]+\. Next: $EN_THREE\. Score [0-9]+\. Heights( [0-9]+){6}\."
[[ $SAID == *"Score $(last_score_told). "* ]] || fail "where-am-I said '$SAID', the score told last was $(last_score_told)"

step "F2 stops the game; the game-over box tells the final score"
ask_next
press F2
wait_spoken 10 "the stop" 'Game stopped\.'
wait_spoken 10 "the final score" "Game Over! Score [0-9]+\."
score=$(last_score_told)
[ "$SAID" = "Game Over! Score $score." ] || fail "the box said '$SAID', the score told last was $score"
wait_box Stakari
back_from_box 'Playfield\.'

step "in English, at the game's pace: a player who waits for each piece's colours places it"
places_nine_of_ten spoken_words
if some_box_open; then  # the game ended: one more piece, for a well that is not empty
    back_from_box 'Playfield\.'
    press F2 Down
fi
press F2
wait_spoken 10 "the final score" "Game Over! Score [0-9]+\."
wait_box Stakari
back_from_box 'Playfield\.'

step "the review, left open while pieces land, reads the well as it is each time: row by row, each block by its column, what stands beside a row after it; where-am-I the heights as they are"
row_line='Row ([0-9]+): (empty|[1-6] [a-z]+(, [1-6] [a-z]+)*)( .*)?'  # "Row 3: 1 blue, 4 red" and what stands beside
# review_rows: the review from the top of the window down, line by line,
# until the well's twelve rows are read or the window's last line, after
# which Orca says nothing; $WORK/review holds every line read. The game's
# news told meanwhile (a new piece, a clear) are sentences, which no line of
# the review is: they are left out.
review_rows() {
    local said
    listen
    press Insert+KP_Home
    wait_spoken 10 "the review's first line" '.+'
    for _ in $(seq 30); do
        [ "$(spoken $((HEARD + 1)) | grep -cE "^$row_line$")" -lt 12 ] || break
        said=$(spoken_count)
        press KP_Page_Up
        ! stays_false 5 spoken_more_than "$said" || break
    done
    spoken $((HEARD + 1)) | sed -E 's/ +/ /g; s/ $//' | grep -v '\.$' >"$WORK/review" || true
    HEARD=$(spoken_count)
}
# read_well: the review's rows as seen_well prints the screen's.
read_well() {
    sed -nE "s/^$row_line$/\2/p" "$WORK/review" | awk '{
        for (c = 1; c <= 6; c++) cell[c] = "empty"
        n = split($0, blocks, ", ")
        for (i = 1; i <= n; i++) { split(blocks[i], b, " "); if (b[1] ~ /^[1-6]$/) cell[b[1]] = b[2] }
        print cell[1], cell[2], cell[3], cell[4], cell[5], cell[6]
    }'
}
# seen_next: the next piece the last screenshot shows, as "blue, cyan, green":
# the palette colour of each preview cell's middle.
seen_next() {
    local top
    for top in 12 28 44; do
        rgb_rows $((CLIENT_X + 220)) $((CLIENT_Y + top)) 9 9 | awk "$AWK_BLOCK"'
            { for (x = 0; x < 9; x++) count[palette_colour($(3 * x + 1), $(3 * x + 2), $(3 * x + 3))]++ }
            END {
                split("0000ff blue 00ff00 green 00ffff cyan ff0000 red ff00ff magenta ffff00 yellow ffffff white", pairs, " ")
                for (i = 1; i < 14; i += 2) if (count[pairs[i]] > 40) print pairs[i + 1]
            }'
    done | paste -sd ',' | sed 's/,/, /g'
}
# seen WHEN: the well and the next piece on the screen now, kept as WHEN.
seen() { seen_well >"$WORK/$1"; seen_next >"$WORK/$1.next"; }
# unsettled: the columns in which the screen changed while it was read
# (a piece fell or landed there), one a line.
unsettled() { paste -d ' ' "$WORK/before" "$WORK/after" | awk '{ for (c = 1; c <= 6; c++) if ($c != $(c + 6)) print c }' | sort -u; }
# matches_screen: the review's rows are the screen's in every column that
# stood still meanwhile.
matches_screen() {
    paste -d ' ' "$WORK/before" "$WORK/read-well" | awk -v moved=" $(unsettled | tr '\n' ' ')" '{
        for (c = 1; c <= 6; c++) if (index(moved, " " c " ") == 0 && $c != $(c + 6)) bad = 1
    } END { exit bad }'
}
# seen_heights: each column's blocks on the screen from the floor up, with no gap.
seen_heights() {
    tac "$WORK/after" | awk '{ for (c = 1; c <= 6; c++) if ($c == "empty") done[c] = 1; else if (!done[c]) h[c]++ }
        END { print h[1] + 0, h[2] + 0, h[3] + 0, h[4] + 0, h[5] + 0, h[6] + 0 }'
}
press F2
wait_until 10 "the first piece" piece_alone_in 3
for pass in 1 2 3; do
    # Two more pieces land, aside, before each review; the review stays open.
    for keys in "Left Left" "Right Right"; do
        listen
        # shellcheck disable=SC2086  # two keys
        press $keys Down
        wait_spoken 10 "the next piece" "$EN_PIECE\.( .*)?"
    done
    seen before
    review_rows
    seen after
    read_well >"$WORK/read-well"
    echo "review $pass:" && cat "$WORK/review"
    [ "$(sed -nE "s/^$row_line$/\1/p" "$WORK/review" | tr '\n' ' ')" = "12 11 10 9 8 7 6 5 4 3 2 1 " ] ||
        fail "review $pass did not read the rows 12 to 1 in turn, nothing between them"
    ! sed -n '/^Row 12:/,/^Row 1:/p' "$WORK/review" | grep -vqE "^$row_line$" ||
        fail "review $pass: other lines between the well's rows"
    matches_screen || {
        paste -d '|' "$WORK/before" "$WORK/read-well" "$WORK/after" >&2
        fail "review $pass's well (middle) is not what the screen showed before and after it (left, right)"
    }
    grep -vqx 'empty empty empty empty empty empty' "$WORK/read-well" || fail "review $pass read an empty well"
    next=$(sed -nE 's/^Row 12: .* Next piece: ([a-z]+, [a-z]+, [a-z]+) Stop$/\1/p' "$WORK/review")
    { [ "$next" = "$(cat "$WORK/before.next")" ] || [ "$next" = "$(cat "$WORK/after.next")" ]; } ||
        fail "review $pass told the next piece '$next' beside row 12 and Stop; the screen showed $(cat "$WORK/before.next"), then $(cat "$WORK/after.next")"
    grep -qE '^Row 11: .* Pause$' "$WORK/review" || fail "review $pass: no Pause beside row 11"
    grep -qE '^Row 10: .* Score: [0-9]{6}$' "$WORK/review" || fail "review $pass: no score beside row 10"

    # Where-am-I, still in the review: the heights of the columns that
    # stood still, as the screen shows them (the piece falls in column 3).
    seen before
    press KP_Enter
    wait_spoken 10 "where-am-I" "Playfield\.? $EN_THREE\. .* Heights( [0-9]+){6}\."
    seen after
    echo "where-am-I $pass: $SAID"
    read -ra told <<<"$(sed -E 's/.*Heights ([0-9 ]+)\.$/\1/' <<<"$SAID")"
    read -ra shown <<<"$(seen_heights)"
    moved=" 3 $(unsettled | tr '\n' ' ')"
    for column in 1 2 4 5 6; do
        [[ $moved == *" $column "* ]] || [ "${told[column - 1]}" = "${shown[column - 1]}" ] ||
            fail "where-am-I $pass told the heights ${told[*]}; the screen shows ${shown[*]}"
    done
done

step "the event sounds reached the sound server by their names: a landing, a move refused, a clearing pass, the end"
for sound in audio-volume-change dialog-error dialog-information service-logout; do
    sound_cached "$sound" || fail "the sound server was never given '$sound' to play"
done

step "standard error says nothing about accessibility"
press Escape
wait_game_end 10
! grep -iE 'accessib|atspi' "$WORK/game.log" || fail "accessibility warnings on standard error"
echo "PASS $TEST_NAME"
