#!/usr/bin/env bash
# At a scale factor of 2 on a small screen (1024x768) the window, title bar
# and borders included, is larger than the screen: it opens centred across,
# with its top on the screen, so that its title bar and menu bar can be
# reached. The game places the window again once the desktop has told it
# the frame: the wait is for that place, and fails with the last one seen.
# Usage: placement.sh DESKTOP GAME-BINARY [DESKTOP-HELPER]

DESKTOP=$1
GAME=$2
DESKTOP_HELPER=${3:-}
TEST_NAME=placement_$DESKTOP
source "$(dirname "$0")/lib.sh"

PRIVATE_ENV+=(QT_SCALE_FACTOR=2)
launch_game "$GAME" "$WORK"
FRAME=
# The frame's place and size, once the desktop has framed the window.
framed() { game_running || fail "the game ended during start-up"; FRAME=$(main_frame) && [ -n "$FRAME" ]; }
wait_until 20 "the main window in its frame" framed
read -r _ _ width height <<<"$FRAME"
integers "the frame's size" "$width" "$height"
[ "$height" -gt "$SCREEN_HEIGHT" ] || fail "the window (${width}x$height) fits the screen: nothing to check"
placed() { framed && [ "$FRAME" = "$(centred_offset $SCREEN_WIDTH "$width") 0 $width $height" ]; }
deadline=$((SECONDS + 10))
until placed; do
    [ "$SECONDS" -lt "$deadline" ] ||
        fail "the window with its frame is at ${FRAME% * *} (${width}x$height), not centred across with its top at the screen's"
    sleep 0.05
done
step "the window with its frame: ${width}x$height at ${FRAME% * *}"
echo "PASS $TEST_NAME"
