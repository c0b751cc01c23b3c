#!/usr/bin/env bash
# Makes the picture of the game for the documentation: the window under its
# own Xvfb, a game a few pieces in, a piece on its way down.
# Usage: screenshot.sh OUTPUT.png GAME-BINARY
# docs/screenshot.png is made with: tests/e2e/screenshot.sh docs/screenshot.png build/app/stakari

[ $# -eq 2 ] || { echo "usage: $0 OUTPUT.png GAME-BINARY" >&2; exit 2; }
OUTPUT=$(realpath -m "$1")
GAME=$2
source "$(dirname "$0")/lib.sh"

start_game
press F2
wait_until 5 "the first piece" piece_alone_in 3

# Each piece: its moves, then a fast drop; the next one comes in at once.
for moves in "Left Left" "Right Right Right" "Up Left" "Right" "Up Up Left Left Left"; do
    sleep 0.4
    # shellcheck disable=SC2086 # the moves are separate keys
    press $moves Down
done
sleep 1.2
shot
convert "$SHOT" -crop "${WIN_WIDTH}x$WIN_HEIGHT+$WIN_X+$WIN_Y" +repage -strip "$OUTPUT"
press Escape
wait_game_end 5
echo "wrote $OUTPUT"
