#!/usr/bin/env bash
# At a scale factor of 2 on a 1024x768 screen the window, title bar and
# borders included, is larger than the screen: it opens centred across, with
# its top on the screen, so that its title bar and menu bar can be reached.
# Usage: placement_scale2_openbox.sh GAME-BINARY

GAME=$1
DESKTOP=openbox
source "$(dirname "$0")/lib.sh"

PRIVATE_ENV+=(QT_SCALE_FACTOR=2)
launch_game "$GAME" "$WORK"
wait_until 20 "the main window" find_main_window
framed() { xprop -id "$MAIN_WID" -notype _NET_FRAME_EXTENTS 2>/dev/null | grep -q ' = '; }
wait_until 10 "the window manager's frame" framed
sleep 1  # the game places the window again once it knows the frame
read -r x y width height <<<"$(frame_geometry "$MAIN_WID")"
step "the window with its frame: ${width}x$height at $x,$y"
[ "$height" -gt "$SCREEN_HEIGHT" ] || fail "the window (${width}x$height) fits the screen: nothing to check"
[ "$y" -eq 0 ] || fail "the window's top is at $y, not at the screen's top"
[ "$x" -eq "$(centred_offset $SCREEN_WIDTH "$width")" ] || fail "the window is at $x across, not centred"
echo "PASS $TEST_NAME"
