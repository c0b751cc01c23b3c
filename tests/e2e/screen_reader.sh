#!/usr/bin/env bash
# What a screen reader finds, over the real accessibility bus (AT-SPI) of a
# private D-Bus session: the Start and Pause buttons by their names with
# their press actions, the score's digits as text, announced when they
# change, and none of the hidden controls. (What Orca says of them: orca.sh.)
# Usage: screen_reader.sh GAME-BINARY

# A session bus of its own, which the accessibility bus is found through.
[ -n "${STAKARI_PRIVATE_BUS:-}" ] || exec env STAKARI_PRIVATE_BUS=1 dbus-run-session -- bash "$0" "$@"

GAME=$1
source "$(dirname "$0")/lib.sh"

ATSPI=(/usr/bin/python3 "$(dirname "$0")/atspi.py")  # Debian's Python, which has pyatspi
command -v /usr/libexec/at-spi-bus-launcher >/dev/null || fail "at-spi-bus-launcher not found: apt-get install at-spi2-core"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "pyatspi not found: apt-get install python3-pyatspi"

start_accessibility_bus
WATCHER=
xsession_on_exit() {
    kill ${WATCHER:+"$WATCHER"} 2>/dev/null || true
}
# Three colours: blocks clear soon, so the score changes within a few pieces.
printf '[Settings]\nColors=3\n' >"$INI"

start_game

step "the controls: Start and Pause are buttons that press and read their captions, the score reads as its digits, nothing hidden is listed"
"${ATSPI[@]}" tree >"$WORK/tree"
grep -qx $'push button\tСтарт\t[^\t]*\tСтарт *\tPress' "$WORK/tree" || fail "no Start button that presses: $(cat "$WORK/tree")"
grep -qx $'push button\tПауза\t[^\t]*\tПауза *\tPress' "$WORK/tree" || fail "no Pause button that presses"
grep -qx $'label\tОчки\t[^\t]*\t000000\t' "$WORK/tree" || fail "the score's digits are not its text"
! grep -q 'Скорость' "$WORK/tree" || fail "the hidden speed label is listed"
# The game's news is a notification in a status bar that is not on the screen.
awk -F'\t' '$1 !~ /^(status bar|notification)$/ && $3 !~ /(^|,)showing(,|$)/ { bad = 1; print } END { exit bad }' \
    "$WORK/tree" >&2 || fail "controls above are listed but not showing"

step "during a game the score's changes are announced with its new digits"
"${ATSPI[@]}" watch Очки 60 >"$WORK/announced" 2>"$WORK/watch.log" &
WATCHER=$!
wait_until 10 "the listener" grep -q watching "$WORK/announced"
press F2
wait_until 10 "the first piece" piece_alone_in 3
scored() { grep -qv -e watching -e '^000000$' "$WORK/announced"; }
for turn in $(seq 24); do
    scored && break
    some_box_open && fail "the game ended before any block cleared"
    # Spread the pieces over the well: 0, 2 left, 1 left, 1 right, 2 right, 3 right.
    case $((turn % 6)) in
    1) press Left Left ;; 2) press Left ;; 4) press Right ;; 5) press Right Right ;; 0) press Right Right Right ;;
    esac
    press Down
    sleep 0.4
done
wait_until 10 "a new score announced" scored
last_announced() { grep -v -e watching -e '^000000$' "$WORK/announced" | tail -n 1; }
score=$(last_announced)
[[ $score =~ ^[0-9]{6}$ ]] || fail "announced '$score', not six digits"
# The game goes on meanwhile, and a chain scores pass by pass: on a slow
# machine the score may change again before the tree is read. The score
# read must then be the next announced one, once its announcement is in.
read_as_announced() {
    "${ATSPI[@]}" tree >"$WORK/tree"
    score=$(grep $'^label\tОчки' "$WORK/tree" | cut -f4)
    [ "$score" = "$(last_announced)" ]
}
wait_until 10 "the score read to be the last announced" read_as_announced

step "Pause pressed through the bus shows the pause box"
"${ATSPI[@]}" press Пауза &
presser=$!
wait_box Stakari
answer_box Return
wait "$presser" || fail "pressing Pause through the bus failed"

press Escape
wait_game_end 10
echo "PASS $TEST_NAME"
