#!/usr/bin/env bash
# The game on Xvfb under a window manager (openbox), as on a desktop: the
# main window and the About window are centred by their outer frame, the
# window's class and icons are the desktop entry's (the title bar's 16 px one
# the packaged picture drawn for that size), the boxes show their
# whole title (the Records notice none), an open menu holds the game, after
# a box the window manager gives the keys back to the game, and the beep
# plays on the desktop's sound server.
# Usage: window_manager.sh GAME-BINARY DESKTOP-ENTRY

GAME=$1
DESKTOP_ENTRY=$2
DESKTOP=openbox
source "$(dirname "$0")/lib.sh"

[ -f "$DESKTOP_ENTRY" ] || fail "the desktop entry '$DESKTOP_ENTRY' is missing"

# window_icon WID SIZE: the pixels of the window's SIZE px icon as the window
# manager reads them (_NET_WM_ICON: width, height, then ARGB values), one
# 8-digit hex value each.
window_icon() {
    xprop -id "$1" -notype -f _NET_WM_ICON 32c ' = $0+' _NET_WM_ICON | sed 's/^[^=]*= //' | tr -d ' ' |
        tr ',' '\n' | awk -v size="$2" '
            BEGIN { state = "width" }
            state == "width" { width = $1; state = "height"; next }
            state == "height" { left = width * $1; wanted = width == size; state = left > 0 ? "pixels" : "width"; next }
            { if (wanted) printf "%08x\n", $1; if (--left == 0) state = "width" }'
}

# png_pixels FILE: the same for a PNG, fully transparent pixels as 0.
png_pixels() {
    convert "$1" -depth 8 rgba:- | od -An -v -tu1 -w4 |
        awk '{ if ($4 == 0) print "00000000"; else printf "%02x%02x%02x%02x\n", $4, $1, $2, $3 }'
}

# framed WID: the window manager has put a frame round the window.
framed() { [ "$(frame_geometry "$1" | cut -d' ' -f4)" -gt "$(client_geometry "$1" | cut -d' ' -f4)" ]; }

# title_bar WID FILE: the title bar of the window's frame, borders aside.
title_bar() {
    local x y width height top
    read -r x y width height <<<"$(frame_geometry "$1")"
    top=$(xprop -id "$1" -notype _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | cut -d, -f3 | tr -d ' ')
    shot
    convert "$SHOT" -crop "$((width - 4))x$((top - 4))+$((x + 2))+$((y + 2))" +repage "$2"
}

# title_text WID FILE: the title's letters from the middle of a wide title
# bar, away from its icon and buttons: the light pixels' bounding box.
title_text() {
    title_bar "$1" "$WORK/bar.png"
    local width box
    width=$(identify -format %w "$WORK/bar.png")
    convert "$WORK/bar.png" -crop "160x+$((width / 2 - 80))+0" +repage "$WORK/middle.png"
    box=$(convert "$WORK/middle.png" -fill black -fuzz 8% +opaque white -trim -format '%wx%h%X%Y' info:)
    convert "$WORK/middle.png" -crop "$box" +repage "$2"
}

# shows_title WID LETTERS: the window's title bar holds the letters whole.
shows_title() {
    title_bar "$1" "$WORK/box-bar.png"
    local differing
    differing=$(compare -metric AE -fuzz 5% -subimage-search "$WORK/box-bar.png" "$2" null: 2>&1 | cut -d' ' -f1)
    [ "${differing%.*}" -le 3 ]
}

start_sound_server
start_game

step "the main window is centred by its frame"
framed "$MAIN_WID" || fail "the main window has no frame: is openbox running?"
expect_centred "$MAIN_WID" "the main window"

step "its class is the desktop entry's StartupWMClass, and its icon comes in sizes from 16 to 128 px"
class=$(xprop -id "$MAIN_WID" -notype WM_CLASS | sed -n 's/.*", "\(.*\)"$/\1/p')
[ "$class" = "$(sed -n 's/^StartupWMClass=//p' "$DESKTOP_ENTRY")" ] ||
    fail "the window's class '$class' is not the desktop entry's StartupWMClass"
icons=$(xprop -id "$MAIN_WID" _NET_WM_ICON | sed -n 's/.*Icon (\([0-9]*\) x [0-9]*).*/\1/p' | sort -n | tr '\n' ' ')
[ "$icons" = "16 22 24 32 48 64 128 " ] || fail "the window icon's sizes: $icons"
small_icon=$(dirname "$DESKTOP_ENTRY")/icons/io.github.stakari.Stakari-16.png
icon16=$(window_icon "$MAIN_WID" 16)
[ "$(wc -l <<<"$icon16")" -eq 256 ] || fail "the window has no 16 px icon"
[ "$icon16" = "$(png_pixels "$small_icon")" ] || fail "the window's 16 px icon is not the packaged $small_icon"

title_text "$MAIN_WID" "$WORK/title.png"

step "F2 starts a game; Space: the pause box shows its whole title"
press F2
wait_until 10 "the first piece in column 3" piece_alone_in 3
press space
wait_box Stakari
shows_title "$BOX" "$WORK/title.png" || fail "the pause box's title bar does not show 'Stakari' whole"

step "after the box the window manager gives the keys back: Left moves the piece"
answer_box Return
press Left
wait_until 10 "the piece in column 2" piece_alone_in 2

step "Up cycles the piece's colours and beeps through the sound server"
press Up
wait_until 10 "the beep on the sound server" sound_played

step "the Game menu opened during the fall holds the piece; Escape closes it and the fall goes on"
game_menu_holds_the_fall

step "the Records notice has a blank title"
press F3
wait_box " "
answer_box Return

step "the About window is centred by its frame"
press alt+Cyrillic_ha
wait_until 10 "the Help menu" menu_open
press Cyrillic_o
wait_box "О программе..."
framed "$BOX" || fail "the About window has no frame"
expect_centred "$BOX" "the About window"
answer_box space

press Escape
wait_game_end 10
echo "PASS $TEST_NAME"
