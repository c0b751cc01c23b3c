# shellcheck shell=bash
# shellcheck disable=SC2034  # SPEECH_VOICE and SPEECH_LANGUAGE are for tests/private_session.sh
# Sourced after lib.sh: a player's real voice, and a player who acts only on
# what it has said to its end.
#
# use_player_voice: before start_screen_reader. Orca then speaks with the
# voice Debian gives it, espeak-ng, in Russian as a Russian player has it
# (it reads English words in English), its sound played to the end at the
# pace of real sound; $VOICE_LOG tells when it began and ended each text
# and how far it had said it (tests/e2e/voice_log.py).
use_player_voice() {
    VOICE_LOG=$WORK/voice.log
    SPEECH_VOICE=espeak-ng
    SPEECH_LANGUAGE=ru
}

# heard_since SECONDS WORDS [ENDED-AFTER]: the voice started an utterance
# that begins with WORDS (any letter case, commas aside) after SECONDS and
# has said WORDS to their end (it began the next word, or ended), after
# ENDED-AFTER; HEARD_AT is when.
heard_since() {
    local ended
    ended=$(awk -v since="$1" -v words="$2" -v after="${3:-0}" '
        function plain(t) { gsub(/[.,]/, "", t); sub(/^ +/, "", t); return tolower(t) }
        BEGIN { wanted = plain(words) }
        { text = $0; sub(/^[^ ]+ [^ ]+ /, "", text); text = plain(text) }
        $2 == "START" && $1 + 0 > since + 0 && index(text, wanted) == 1 { started = text }
        started == "" || $1 + 0 <= after + 0 { next }
        $2 == "END" && text == started { print $1; exit }
        $2 == "SAID" && index(started, text) == 1 && (text == wanted || index(text, wanted " ") == 1) { print $1; exit }' "$VOICE_LOG")
    [ -n "$ended" ] || return 1
    HEARD_AT=$ended
}

# heard_to_end SINCE AFTER PATTERN: what the voice started after SINCE and
# said to its end after AFTER that matches PATTERN (an extended regular
# expression), one utterance a line.
heard_to_end() {
    awk -v since="$1" -v after="$2" -v pattern="$3" '
        { text = $0; sub(/^[^ ]+ [^ ]+ /, "", text) }
        $2 == "START" && $1 + 0 > since + 0 { open[text] = 1 }
        $2 == "END" && (text in open) && $1 + 0 > after + 0 && text ~ pattern { print text }
    ' "$VOICE_LOG"
}

voice_quiet() { [ ! -s "$VOICE_LOG" ] || tail -n 1 "$VOICE_LOG" | grep -qE '^[^ ]* (END|CUT) '; }

# window_told_since SECONDS: the voice has told a window coming back after
# SECONDS, and is quiet.
window_told_since() {
    awk -v since="$1" '$2 == "START" && $1 + 0 > since + 0 && / frame\.$/ { told = 1 } END { exit !told }' \
        "$VOICE_LOG" && voice_quiet
}

# heard_lines SECONDS: what the voice said to its end after SECONDS, as
# "+SECONDS TEXT" from then, one utterance a line; a text cut off is marked so.
heard_lines() {
    awk -v since="$1" '$1 + 0 > since + 0 {
        text = $0; sub(/^[^ ]+ [^ ]+ +/, "", text)
        if ($2 == "START") { open = text; opened = sprintf("+%.1f", $1 - since) }
        else if (text == open) { print opened, text ($2 == "CUT" ? " (cut off)" : ""); open = "" }
    }' "$VOICE_LOG"
}

# The colours a sighted player sees, as the English names: the falling
# piece's (piece_colours prints rrggbb each).
colour_name() {
    case $1 in
    0000ff) echo blue ;; 00ff00) echo green ;; 00ffff) echo cyan ;; ff0000) echo red ;;
    ff00ff) echo magenta ;; ffff00) echo yellow ;; ffffff) echo white ;; *) echo "?$1" ;;
    esac
}
seen_piece() {  # seen_piece COLUMN: "blue, cyan, green"
    local names=() code
    for code in $(piece_colours "$1"); do names+=("$(colour_name "$code")"); done
    local IFS=, joined
    joined=${names[*]}
    echo "${joined//,/, }"
}

# spoken_words NAMES: the words a piece is told in, from "blue, cyan, green";
# russian_words NAMES: the same in Russian.
spoken_words() { local words=${1//,/}; echo "${words^}"; }
russian_words() {
    local words=$1
    words=${words//blue/синий}; words=${words//green/зелёный}; words=${words//cyan/голубой}
    words=${words//red/красный}; words=${words//magenta/фиолетовый}; words=${words//yellow/жёлтый}
    words=${words//white/белый}
    spoken_words "$words"
}

# column_heights: the coloured rows of each column on the screen, "h1 .. h6".
column_heights() { read_field && echo "${ROWS[1]} ${ROWS[2]} ${ROWS[3]} ${ROWS[4]} ${ROWS[5]} ${ROWS[6]}"; }

# new_piece_up_top: a piece at the top of the entry column.
new_piece_up_top() { read_field && [ "${TOP[3]}" -ge 0 ] && [ "${TOP[3]}" -lt 20 ] && [ "${ROWS[3]}" -ge 90 ]; }

# piece_told_since SECONDS: the voice began to tell a piece after SECONDS:
# an utterance that opens with three colours, in either language.
piece_told_since() {
    local colour='(blue|green|cyan|red|magenta|yellow|white|синий|зелёный|голубой|красный|фиолетовый|жёлтый|белый)'
    awk -v since="$1" '$2 == "START" && $1 + 0 > since + 0 { sub(/^[^ ]+ [^ ]+ /, ""); print }' "$VOICE_LOG" |
        LC_ALL=C.UTF-8 grep -qiE "^$colour $colour $colour\."
}

# A new piece since play_blind's `since`, in the entry column on the screen.
# The voice tells each piece once, so none is missed; the screen shows a
# piece at the top of the well only for a moment, which a screenshot taken
# on a busy machine can fall between.
new_piece_told() { piece_told_since "$since" && read_field && [ "${ROWS[3]}" -ge 90 ]; }

# The words of the piece seen (play_blind's since and words) heard, or the game over.
piece_heard_or_game_over() { heard_since "$since" "$words" || some_box_open; }

# play_blind PIECES WORDS-FUNCTION: a player who moves each new piece two
# columns aside (left and right in turn) and drops it, only once its
# colours have been heard to their end: onto the floor, then onto a stack of
# three; then a new game. WORDS-FUNCTION turns the screen's English colour
# names into the window's words. Sets PLACED (the pieces that landed in the
# column meant) and DELAYS (seconds from a piece seen on the screen to its
# colours heard, one each). A running game is left running.
play_blind() {
    local pieces=$1 say=$2 piece=0 games=0 since seen_at words before after target keys column grew heights_was heights_now
    PLACED=0 DELAYS=()
    wait_until 30 "the voice to be quiet" voice_quiet
    while [ "$piece" -lt "$pieces" ]; do
        if [ $((piece % 4)) = 0 ] && [ "$games" -le $((piece / 4)) ] || some_box_open; then
            if [ "$games" -gt 0 ]; then
                some_box_open || press F2  # Stop
                wait_box Stakari
                since=$EPOCHREALTIME
                answer_box Return
                # As a player would, until the voice has said the window is back.
                wait_until 10 "the voice to tell the window again" window_told_since "$since"
            fi
            games=$((games + 1))
            since=$EPOCHREALTIME
            press F2
        fi
        wait_until 20 "piece $((piece + 1)) in the well" eval 'new_piece_told || some_box_open'
        some_box_open && continue  # the entry is blocked: a new game
        seen_at=$EPOCHREALTIME
        words=$("$say" "$(seen_piece 3)")
        before="${ROWS[1]} ${ROWS[2]} $((ROWS[3] - 100)) ${ROWS[4]} ${ROWS[5]} ${ROWS[6]}"
        # A well filled to the top looks the same until the game-over box comes.
        wait_until 20 "the voice to say piece $((piece + 1)), '$words'" piece_heard_or_game_over
        some_box_open && continue
        piece=$((piece + 1))
        DELAYS+=("$(awk -v a="$seen_at" -v b="$HEARD_AT" 'BEGIN { printf "%.3f", b - a }')")
        if [ $((piece % 2)) = 1 ]; then target=1 keys=(Left Left); else target=5 keys=(Right Right); fi
        since=$EPOCHREALTIME
        press "${keys[@]}" Down
        # The piece is in: the next one comes, unless the game is over.
        wait_until 20 "the piece after piece $piece" eval 'some_box_open || new_piece_told'
        if some_box_open; then
            after=$(column_heights)
        else
            after="${ROWS[1]} ${ROWS[2]} $((ROWS[3] - 100)) ${ROWS[4]} ${ROWS[5]} ${ROWS[6]}"
        fi
        # Placed: no column but the one meant has grown (a clear only takes blocks away).
        read -ra heights_was <<<"$before"
        read -ra heights_now <<<"$after"
        grew=
        for column in 1 2 3 4 5 6; do
            [ "$column" = "$target" ] || [ "${heights_now[column - 1]}" -le $((heights_was[column - 1] + 20)) ] || grew+=" $column"
        done
        if [ -z "$grew" ]; then PLACED=$((PLACED + 1)); else echo "piece $piece landed in column$grew, not $target"; fi
    done
}
