#!/usr/bin/env bash
# Makes the picture of the game for the documentation: the window under its
# own Xvfb, a game a few pieces in, moved sideways, colours cycled and dropped,
# with the next piece on its way down. Only the window is captured.
# Usage: screenshot.sh OUTPUT.png GAME-BINARY
# docs/screenshot.png is made with: tests/e2e/screenshot.sh docs/screenshot.png build/app/stakari

[ $# -eq 2 ] || { echo "usage: $0 OUTPUT.png GAME-BINARY" >&2; exit 2; }
OUTPUT=$(realpath -m "$1")
GAME=$2
source "$(dirname "$0")/lib.sh"

# column_after MOVES: the column a piece entering at column 3 ends up in.
column_after() {
    local column=3 key
    for key in "$@"; do
        case $key in
            Left) column=$((column - 1)) ;;
            Right) column=$((column + 1)) ;;
        esac
    done
    echo "$column"
}

# The piece has left column 3 and falls in COLUMN, still in the upper half.
piece_moved_to() {
    read_field
    [ "${ROWS[3]}" -eq 0 ] && [ "${TOP[$1]}" -ge 0 ] && [ "${TOP[$1]}" -lt 200 ]
}

# The next piece has come in: nothing but new pieces ever shows in column 3.
next_piece_in() {
    read_field
    [ "${ROWS[3]}" -gt 0 ]
}

start_game
press F2
wait_until 10 "the first piece" piece_alone_in 3

# Each piece: its moves and colour cycles, then a fast drop. None stays in
# column 3, which keeps the well's middle clear for the next piece.
for moves in "Left Left" "Right Right Right" "Up Left" "Right" "Up Up Right Right" "Left Left" "Up Right"; do
    # shellcheck disable=SC2086 # the moves are separate keys
    press $moves
    # shellcheck disable=SC2086
    column=$(column_after $moves)
    wait_until 10 "the piece in column $column" piece_moved_to "$column"
    press Down
    wait_until 10 "the next piece" next_piece_in
done

# The last piece falls a little way into the well before the picture is taken.
piece_on_its_way() { read_field && [ "${TOP[3]}" -ge 60 ]; }
wait_until 10 "the last piece to fall into the well" piece_on_its_way
import -window "$MAIN_WID" png:- | convert - -strip "$OUTPUT"
size=$(identify -format '%wx%h' "$OUTPUT")
[ "$size" = "${WIN_WIDTH}x$WIN_HEIGHT" ] || fail "the picture is $size, the window ${WIN_WIDTH}x$WIN_HEIGHT"

press Escape
wait_game_end 10
echo "wrote $OUTPUT"
