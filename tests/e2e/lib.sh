# shellcheck shell=bash
# shellcheck disable=SC2034  # its variables are for the scripts that source it
# Shared helpers of the end-to-end tests, sourced by each test script.
#
# Every test gets the private session of tests/private_session.sh (private
# settings, runtime and home folders, a desktop: bare Xvfb or a driver's of
# desktops/, the real game started under them), played through the desktop's
# input as a person would, and read back from screenshots, the desktop's
# window list and the game's protocol log. Everything is torn down on exit,
# also when a check fails.
#
# The sourcing script sets GAME (the game binary) first; CLOSE_WINDOW (the
# helper that sends WM_DELETE_WINDOW) where it closes windows; DESKTOP where
# the game is to run on another desktop than bare Xvfb: the name of a driver
# in tests/e2e/desktops/ (openbox, weston, sway, kwin), with DESKTOP_HELPER
# the program it drives the desktop with where it needs one. On Wayland there
# are no X windows to look at: the game's own protocol log and the
# compositor's screenshots show what it does.

set -euo pipefail

readonly CLIENT_HEIGHT=401    # the client area below the menu bar: 6015 twips
readonly FIELD_WIDTH=205      # the playfield: 3075 x 6000 twips
readonly FIELD_HEIGHT=400
readonly START_LABEL_CENTRE="292 12"  # the Start label: 3720, 0, 1335 x 375 twips

TEST_NAME=${TEST_NAME:-$(basename "$0" .sh)}
WORK_PREFIX=stakari-e2e
# shellcheck source=../private_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../private_session.sh"
INI=$CONFIG_DIR/Stakari.ini
SHOT=$WORK/shot.png
GAME_STATUS=
MAIN_WID=

fail() {
    echo "FAIL ($TEST_NAME): $*" >&2
    exit 1
}
session_fail() { fail "$@"; }

step() { echo "-- $*"; }

# On failure the last screenshot is kept next to the test's working folder
# and the game's own output is shown, since the temporary folder goes away.
session_on_exit() {
    [ "$1" -ne 0 ] || return 0
    [ -f "$SHOT" ] && cp "$SHOT" "$PWD/$TEST_NAME.failure.png" 2>/dev/null &&
        echo "last screenshot: $PWD/$TEST_NAME.failure.png" >&2
    [ -s "$WORK/game.log" ] && cp "$WORK/game.log" "$PWD/$TEST_NAME.failure.log" 2>/dev/null &&
        echo "the game's output: $PWD/$TEST_NAME.failure.log" >&2
    [ -s "$WORK/game.log" ] && { echo "game output (its end):" >&2; tail -n 40 "$WORK/game.log" >&2; }
    [ -s "${ORCA_LOG:-}" ] && { echo "what Orca said (its end):" >&2; spoken 1 | tail -n 20 >&2; }
    [ -s "${ORCA_LOG:-}" ] && { echo "Orca's debug log (its end):" >&2; tail -n 15 "$ORCA_LOG" >&2; }
    [ -s "${VOICE_LOG:-}" ] && { echo "the voice (its end):" >&2; tail -n 20 "$VOICE_LOG" >&2; }
    [ -s "$WORK/speechd.log" ] && { echo "speech-dispatcher's output (its end):" >&2; tail -n 10 "$WORK/speechd.log" >&2; }
    [ -s "$WORK/$DESKTOP.log" ] && { echo "$DESKTOP's output (its end):" >&2; tail -n 10 "$WORK/$DESKTOP.log" >&2; }
}

require_tools() {
    local tool package tools=(convert:imagemagick compare:imagemagick identify:imagemagick od:coreutils
        pulseaudio:pulseaudio pactl:pulseaudio-utils "${DESKTOP_TOOLS[@]}")
    for tool in "${tools[@]}"; do
        package=${tool#*:}
        tool=${tool%%:*}
        command -v "$tool" >/dev/null || fail "$tool not found: apt-get install $package"
    done
    [ -x "${GAME:-}" ] || fail "the game binary '${GAME:-}' is missing"
    GAME=$(realpath "$GAME")
    if [ -n "${DESKTOP_NEEDS_HELPER:-}" ]; then
        [ -e "${DESKTOP_HELPER:-}" ] || fail "the desktop's helper '${DESKTOP_HELPER:-}' is missing"
        DESKTOP_HELPER=$(realpath "$DESKTOP_HELPER")
    fi
}

# integers WHAT VALUE...: each VALUE is a whole number, else the test fails
# (read from a log or a tool, a value that is none would make the arithmetic
# that uses it an error that bash reports and goes past, and the check on it
# would never run).
integers() {
    local what=$1 value
    shift
    for value in "$@"; do [[ $value =~ ^-?[0-9]+$ ]] || fail "$what: '$value' is not a number"; done
}

# skip REASON: the test cannot run here; ctest reports it skipped (the
# SKIP_RETURN_CODE of tests/e2e/CMakeLists.txt).
readonly SKIP_STATUS=77
skip() {
    echo "SKIP ($TEST_NAME): $*" >&2
    exit "$SKIP_STATUS"
}

# stays_false SECONDS COMMAND...: COMMAND fails all through SECONDS (a
# decimal): for the few checks that something does not happen.
stays_false() {
    local micros
    micros=$(awk -v s="$1" 'BEGIN { printf "%d", s * 1000000 }')
    shift
    # In microseconds; the clock's decimal point is the locale's.
    local deadline=$((${EPOCHREALTIME/[.,]/} + micros))
    while [ "${EPOCHREALTIME/[.,]/}" -lt "$deadline" ]; do
        ! "$@" || return 1
        sleep 0.05
    done
}

# The letters the tests type that a US keyboard lacks: the Russian menus'
# access keys.
readonly EXTRA_LETTERS="Cyrillic_i Cyrillic_o Cyrillic_ha Cyrillic_ya Cyrillic_er"

# xdotool types a letter missing from the keyboard map by binding it to a
# spare keycode, pressing that, and unbinding it again some 20 ms later. Qt
# reads the new map from the server only when it gets round to the map's
# change notice; on a busy machine that is after the unbinding, the key then
# means nothing and Alt+И opens no menu. So each letter gets a keycode of its
# own for the whole run, before the game starts: the server's map with the
# letters added on keycodes that have no symbols, keeping two of those free
# for xdotool.
bind_letters() {
    xkbcomp -w 0 -xkb "$DISPLAY" "$WORK/keymap.xkb" 2>>"$WORK/xvfb.log" ||
        fail "could not read the keyboard map (xkbcomp)"
    awk -v letters="$EXTRA_LETTERS" '
        FNR == NR {
            if ($0 ~ /^xkb_keycodes/) section = "keycodes"
            else if ($0 ~ /^xkb_symbols/) section = "symbols"
            else if ($0 ~ /^[^ \t]/) section = ""
            if (section == "keycodes" && match($0, /^[ \t]*<[^>]+>[ \t]*=[ \t]*[0-9]+;/)) {
                name = $0; sub(/^[ \t]*/, "", name); sub(/[ \t]*=.*/, "", name)
                code = $0; sub(/.*=[ \t]*/, "", code); sub(/;.*/, "", code)
                codes[++count] = name; code_of[name] = code + 0
            }
            if (section == "symbols" && match($0, /^[ \t]*key[ \t]*<[^>]+>/)) {
                name = substr($0, RSTART, RLENGTH); sub(/^[ \t]*key[ \t]*/, "", name)
                used[code_of[name]] = 1
            }
            next
        }
        FNR == 1 {
            wanted = split(letters, letter, " ")
            for (i = 1; i <= count; i++) if (!(code_of[codes[i]] in used)) free[++spare] = codes[i]
            if (spare < wanted + 2) { print "only " spare " spare keycodes" > "/dev/stderr"; exit 1 }
        }
        /^xkb_symbols/ { in_symbols = 1 }
        in_symbols && /^};/ {
            for (i = 1; i <= wanted; i++) printf "    key %s { [ %s ] };\n", free[i], letter[i]
            in_symbols = 0
        }
        { print }' "$WORK/keymap.xkb" "$WORK/keymap.xkb" >"$WORK/keymap-letters.xkb" ||
        fail "could not add the letters to the keyboard map"
    xkbcomp -w 0 "$WORK/keymap-letters.xkb" "$DISPLAY" 2>>"$WORK/xvfb.log" ||
        fail "could not load the keyboard map (xkbcomp)"
}

# ---- the game ---------------------------------------------------------------

# The game runs in the working folder, so that a file it should not write
# anywhere (a settings file after Escape) is found there too.
start_game() {
    GAME_STATUS=
    if [ -n "${DESKTOP_WAYLAND:-}" ]; then
        PRIVATE_ENV+=("$WAYLAND_LOG_ENV")
        # In a sanitizer run: Qt's Wayland plugins are unloaded at the end, and
        # only a full unwind finds their allocations' suppression (lsan.supp).
        [ -z "${ASAN_OPTIONS:-}" ] || PRIVATE_ENV+=("ASAN_OPTIONS=$ASAN_OPTIONS:fast_unwind_on_malloc=0")
        launch_game "$GAME" "$WORK"
        # Found twice at the same place: a compositor may map a window with an
        # animation (mutter zooms it in).
        PLACE_SEEN=
        wait_until 20 "the main window to be drawn in its place" wl_window_settled
        return
    fi
    launch_game "$GAME" "$WORK"
    wait_until 20 "the main window" find_main_window
    locate_playfield
    focus "$MAIN_WID"
}

find_main_window() {
    game_running || fail "the game ended during start-up"
    MAIN_WID=$(xdotool search --onlyvisible --pid "$GAME_PID" --name '^Stakari$' 2>/dev/null | head -n 1)
    [ -n "$MAIN_WID" ]
}

# wait_game_end SECONDS: the game must end by itself; sets GAME_STATUS.
wait_game_end() {
    wait_until "$1" "the game to end" game_ended
    GAME_STATUS=0
    wait "$GAME_PID" || GAME_STATUS=$?
    GAME_PID=
}

game_ended() { ! game_running; }

# The client area is the bottom of the window, below the menu bar. The
# playfield's top edge is found in the screenshot, where the light menu bar
# meets the dark starfield, and must agree with the client area's height.
locate_playfield() {
    read -r WIN_X WIN_Y WIN_WIDTH WIN_HEIGHT <<<"$(client_geometry "$MAIN_WID")"
    integers "the main window's geometry" "$WIN_X" "$WIN_Y" "$WIN_WIDTH" "$WIN_HEIGHT"
    local expected=$((WIN_HEIGHT - CLIENT_HEIGHT))
    { [ "$expected" -ge 10 ] && [ "$expected" -le 60 ]; } ||
        fail "window ${WIN_WIDTH}x$WIN_HEIGHT: no room for a menu bar above the ${CLIENT_HEIGHT}px client area"
    wait_until 10 "the window to be drawn" playfield_edge_at "$expected"
    CLIENT_X=$WIN_X CLIENT_Y=$((WIN_Y + expected))
    FIELD_X=$CLIENT_X FIELD_Y=$CLIENT_Y
}

playfield_edge_at() {
    shot
    local edge
    edge=$(rgb_rows "$WIN_X" "$WIN_Y" "$FIELD_WIDTH" 60 | awk '
        { sum = 0; for (i = 1; i <= NF; i++) sum += $i; mean = sum / NF }
        mean > 150 { light = 1 }
        light && mean < 100 { print NR - 1; exit }')
    [ "$edge" = "$1" ]
}

# ---- input ------------------------------------------------------------------

# Without a window manager nothing gives Qt's window the focus: give it the
# X focus; keys typed afterwards through XTEST reach it like real ones.
focus() { xdotool windowfocus --sync "$1"; }

press() { xdotool key --delay 40 "$@"; }

# click_client X Y: a left click at a point of the main window's client area.
click_client() {
    xdotool mousemove --sync $((CLIENT_X + $1)) $((CLIENT_Y + $2)) click 1
}

# close_window WID: the close box, as a window manager sends it.
close_window() { "$CLOSE_WINDOW" "$1" || fail "could not ask window $1 to close"; }

# ---- windows ----------------------------------------------------------------

# Visible top-level windows of the game other than the main window: boxes,
# the About window and open menus.
other_windows() {
    local wid
    for wid in $(xdotool search --onlyvisible --pid "$GAME_PID" --name '' 2>/dev/null); do
        [ "$wid" != "$MAIN_WID" ] && xprop -id "$wid" WM_CLASS 2>/dev/null | grep -q '"Stakari"' && echo "$wid"
    done
    return 0
}

is_menu() { xwininfo -id "$1" 2>/dev/null | grep -q 'Override Redirect State: yes'; }

# menus_open N: exactly N menus are open (a submenu is a menu of its own).
menus_open() {
    local wid count=0
    for wid in $(other_windows); do is_menu "$wid" && count=$((count + 1)); done
    [ "$count" -eq "$1" ]
}
menu_open() { ! menus_open 0; }

# client_geometry WID: the window's left, top, width and height on the
# screen, of its own area without a frame. (xdotool's position is off by the
# frame when a window manager has reparented the window.)
client_geometry() {
    xwininfo -id "$1" | awk '
        /Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
        /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
        END { print x, y, w, h }'
}

# frame_geometry WID: the same for the window with the frame the window
# manager put round it (_NET_FRAME_EXTENTS: left, right, top, bottom).
frame_geometry() {
    local x y w h extents
    read -r x y w h <<<"$(client_geometry "$1")"
    extents=$(xprop -id "$1" -notype _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ,)
    [ -n "$extents" ] || extents="0 0 0 0"
    read -r left right top bottom <<<"$extents"
    echo $((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))
}

readonly SCREEN_WIDTH=1024 SCREEN_HEIGHT=768  # the X server's, see start_xvfb

# centred_offset SCREEN OUTER: the designed rule, in twips (15 to a pixel):
# the difference rounded, halved toward zero, back to the nearest pixel.
centred_offset() {
    local twips=$((($1 - $2) * 15 / 2))
    echo $(((twips * 2 + 15) / 30))
}

# expect_centred WID WHAT: the window with its frame, if it has one, sits
# where the rule puts it.
expect_centred() {
    local x y width height
    read -r x y width height <<<"$(frame_geometry "$1")"
    [ "$x $y" = "$(centred_offset $SCREEN_WIDTH "$width") $(centred_offset $SCREEN_HEIGHT "$height")" ] ||
        fail "$2 (${width}x$height with its frame) is at $x,$y, not centred"
}

# The title a window manager would show.
title_of() { xdotool getwindowname "$1" 2>/dev/null; }

# The window's own WM_NAME, which keeps an empty title empty.
wm_name_of() { xprop -id "$1" -notype WM_NAME 2>/dev/null | sed -n 's/^WM_NAME = "\(.*\)"$/\1/p'; }

# find_box TITLE: prints the one open box (a modal window that is no menu)
# whose title is TITLE; TITLE "" means an empty WM_NAME.
find_box() {
    local wid found=
    for wid in $(other_windows); do
        is_menu "$wid" && continue
        if [ -z "$1" ]; then [ -z "$(wm_name_of "$wid")" ] || continue
        else [ "$(title_of "$wid")" = "$1" ] || continue
        fi
        found=$wid
    done
    [ -n "$found" ] && echo "$found"
}

# wait_box TITLE: waits for the box and sets BOX to it.
wait_box() {
    BOX=
    wait_until 10 "a box titled '$1'" box_found "$1"
}
box_found() { BOX=$(find_box "$1") && [ -n "$BOX" ]; }

no_box_open() {
    local wid
    for wid in $(other_windows); do is_menu "$wid" || return 1; done
}
some_box_open() { ! no_box_open; }

# answer_box KEY: the box in BOX gets the focus and the key; it must close,
# and the game must give its main window the focus back by itself. Keys typed
# before that would reach a window Qt does not see as active, where the
# shortcuts and the menus' access keys do nothing.
answer_box() {
    focus "$BOX"
    press "$1"
    wait_until 10 "the box to close" window_gone "$BOX"
    wait_until 10 "the main window to get the focus back" main_focused
}
window_gone() { ! xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# The X focus is on the main window. The server sent the window its FocusIn
# before any key typed from now on, so the game sees itself active first.
main_focused() { [ "$(xdotool getwindowfocus -f 2>/dev/null)" = "$MAIN_WID" ]; }

# ---- screenshots ------------------------------------------------------------

shot() { import -window root "$SHOT"; }

# rgb_rows X Y W H: the screenshot's pixels in a rectangle of the screen, one
# line of r g b values per pixel row.
rgb_rows() {
    convert "$SHOT" -crop "$3x$4+$1+$2" +repage -alpha off -depth 8 rgb:- | od -An -v -tu1 -w$(($3 * 3))
}

# crop_client X Y W H FILE: a part of the client area as a picture.
crop_client() {
    convert "$SHOT" -crop "$3x$4+$((CLIENT_X + $1))+$((CLIENT_Y + $2))" +repage "$5"
}

# same_picture A B: the two pictures match pixel for pixel.
same_picture() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }

# The palette's colours as a block shows them: each channel near 0 or 255,
# not black. A desktop's shadow or blending darkens a block by some 20 of
# 255 (Breeze's shadow: yellow 254,254,0 down to 237,237,0); the starfield's
# dark pixels stay far below. An awk function: palette_colour(r, g, b) prints the
# palette colour as rrggbb, or "" for anything else.
readonly AWK_BLOCK='
    function near(v) { return v <= 60 ? 0 : v >= 195 ? 255 : -1 }
    function palette_colour(r, g, b) {
        r = near(r); g = near(g); b = near(b)
        return r < 0 || g < 0 || b < 0 || r + g + b == 0 ? "" : sprintf("%02x%02x%02x", r, g, b)
    }'

# The rectangles of the screen that something covers, "X Y W H" each, a line
# each (the open boxes with their shadows): read_field leaves them out.
MASK=
# A box's shadow reaches this far beside and below its frame (Breeze's,
# the largest, falls from about 150 of 255 at the frame's edge to nothing
# 45 px aside and 55 px below); above it, it darkens by less than 10, which
# the palette's tolerance takes.
readonly SHADOW=64 SHADOW_ABOVE=8
# mask_boxes: MASK becomes the open boxes' frames (box_rects, the
# desktop's), each widened by its shadow.
mask_boxes() {
    MASK=$(box_rects | awk -v s="$SHADOW" -v a="$SHADOW_ABOVE" '{ print $1 - s, $2 - a, $3 + 2 * s, $4 + a + s }')
}

# The protocol log's length, where the game has one: the mark of a moment.
mark() { if [ -n "${DESKTOP_WAYLAND:-}" ]; then wl_log_lines; else echo 0; fi; }

# box_ok_point: the point of the open box (the first of box_rects) that
# its OK button covers, at the bottom right of its frame, as "X Y": the
# button keeps a margin of about 14 px from the frame's right and bottom
# edges and is wider than 60 px and taller than 20 px in any font.
box_ok_point() { box_rects | awk 'NR == 1 { print $1 + $3 - 45, $2 + $4 - 26 }'; }

# read_field: a screenshot, then for each of the six columns of the well
# ROWS[c], the number of pixel rows that show a block, TOP[c], the first of
# them that begins a block (a run of a few such rows: a sliver of colour a
# row or two high, as at the top of the well now and then, is no block's
# top), and LAST[c], the last (-1 if none), of the rows MASK leaves
# uncovered. A block is a palette colour under a black checkerboard symbol:
# across the middle of a cell at least four pixels in ten have the colour,
# which the starfield never comes near.
read_field() {
    shot
    local column rows top last
    while read -r column rows top last; do
        ROWS[column]=$rows
        TOP[column]=$top
        LAST[column]=$last
    done < <(rgb_rows "$FIELD_X" "$FIELD_Y" "$FIELD_WIDTH" "$FIELD_HEIGHT" | awk -v mask="$MASK" -v kBlockRun=4 \
        -v fx="$FIELD_X" -v fy="$FIELD_Y" "$AWK_BLOCK"'
        function covered(x, y,   i) {
            for (i = 1; i <= boxes; i++)
                if (x >= bx[i] && x < bx[i] + bw[i] && y >= by[i] && y < by[i] + bh[i]) return 1
            return 0
        }
        BEGIN {
            boxes = split(mask, line, "\n")
            for (i = 1; i <= boxes; i++) { split(line[i], v, " "); bx[i] = v[1]; by[i] = v[2]; bw[i] = v[3]; bh[i] = v[4] }
            if (mask == "") boxes = 0
        }
        {
            y = NR - 1
            for (x = 0; x < '"$FIELD_WIDTH"'; x++) {
                c = int(x * 3 / 100) + 1
                inside = x - (c - 1) * 100 / 3
                if (c > 6 || inside < 4 || inside > 29) continue
                if (boxes && covered(fx + x, fy + y)) { hidden[c] = 1; continue }
                total[c]++
                if (palette_colour($(3 * x + 1), $(3 * x + 2), $(3 * x + 3)) != "") coloured[c]++
            }
            for (c = 1; c <= 6; c++) {
                if (!hidden[c] && coloured[c] * 10 >= total[c] * 4) {
                    rows[c]++; last[c] = y; run[c]++
                    if (!(c in top) && run[c] == kBlockRun) top[c] = y - kBlockRun + 1
                } else run[c] = 0
                coloured[c] = 0; total[c] = 0; hidden[c] = 0
            }
        }
        END { for (c = 1; c <= 6; c++) print c, rows[c] + 0, (c in top) ? top[c] : -1, (c in last) ? last[c] : -1 }')
}

# piece_alone_in COLUMN: three blocks (about 100 rows) in that column and
# nothing in any other: the falling first piece, before anything landed.
piece_alone_in() {
    read_field
    local column
    for column in 1 2 3 4 5 6; do
        if [ "$column" = "$1" ]; then
            [ "${ROWS[column]}" -ge 90 ] && [ "${ROWS[column]}" -le 105 ] || return 1
        else
            [ "${ROWS[column]}" -eq 0 ] || return 1
        fi
    done
}

field_empty() {
    read_field
    local column
    for column in 1 2 3 4 5 6; do [ "${ROWS[column]}" -eq 0 ] || return 1; done
}

# piece_colours COLUMN: the colours of the three blocks of the piece whose
# top TOP[COLUMN] read_field found, top to bottom, as rrggbb each: the most
# common palette colour in the middle of each block.
piece_colours() {
    local column=$1
    local left=$(((column - 1) * 100 / 3 + 4)) top=$((FIELD_Y + TOP[column]))
    rgb_rows $((FIELD_X + left)) "$top" 26 100 | awk "$AWK_BLOCK"'
        {
            block = int((NR - 1) * 3 / 100)
            inside = (NR - 1) - block * 100 / 3
            if (inside < 5 || inside > 28) next
            for (i = 1; i + 2 <= NF; i += 3) {
                colour = palette_colour($i, $(i + 1), $(i + 2))
                if (colour != "") count[block, colour]++
            }
        }
        END {
            for (block = 0; block < 3; block++) {
                best = ""; most = 0
                for (key in count) {
                    split(key, part, SUBSEP)
                    if (part[1] == block && count[key] > most) { most = count[key]; best = part[2] }
                }
                printf "%s%s", best, block < 2 ? " " : "\n"
            }
        }'
}

# field_picture FILE: the playfield as a new screenshot shows it.
field_picture() {
    shot
    crop_client 0 0 "$FIELD_WIDTH" "$FIELD_HEIGHT" "$1"
}

# field_still SECONDS: within ten seconds the playfield shows the same picture
# twice, SECONDS apart: nothing falls. A running game never looks the same
# for long (a fall moves the piece every 0.05 s), but a box that was just
# mapped, or the part of the playfield a closed box uncovered, is painted a
# moment later on a busy machine: that one change is not play, so the check
# slides on until a quiet interval is seen.
field_still() {
    local deadline=$((SECONDS + 10))
    field_picture "$WORK/field-a.png"
    while :; do
        sleep "$1"
        field_picture "$WORK/field-b.png"
        same_picture "$WORK/field-a.png" "$WORK/field-b.png" && return 0
        [ "$SECONDS" -lt "$deadline" ] || return 1
        mv "$WORK/field-b.png" "$WORK/field-a.png"
    done
}

# field_moving: within ten seconds the playfield changes three times in a row,
# a quarter of a second apart: a piece falls. A box's late painting or the
# repaint of what it uncovered changes the picture once, never three times.
# On Wayland: the game draws ten frames (a playing game draws twenty a
# second, a held one none), whenever the compositor gets round to showing
# them (a nested mutter on a loaded machine may take seconds).
field_moving() {
    [ -z "${DESKTOP_WAYLAND:-}" ] || { wl_drawing; return; }
    local deadline=$((SECONDS + 10)) changes=0
    field_picture "$WORK/field-a.png"
    while [ "$changes" -lt 3 ]; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.25
        field_picture "$WORK/field-b.png"
        if same_picture "$WORK/field-a.png" "$WORK/field-b.png"; then changes=0; else changes=$((changes + 1)); fi
        mv "$WORK/field-b.png" "$WORK/field-a.png"
    done
}

# ---- menus in play --------------------------------------------------------------

# choose_english: Options > Language > English by the Russian access keys.
choose_english() {
    press alt+Cyrillic_o
    wait_until 10 "the Options menu" menus_open 1
    press Cyrillic_ya
    wait_until 10 "the Language submenu" menus_open 2
    press e
    wait_until 10 "the menus to close" menus_open 0
}

# game_menu_holds_the_fall: the Game menu, opened by its access key during a
# fall, holds the piece; Escape closes the menu and the fall goes on.
game_menu_holds_the_fall() {
    press alt+Cyrillic_i
    wait_until 10 "the Game menu" menu_open
    field_still 0.6 || fail "the piece went on falling behind the open menu"
    press Escape
    wait_until 10 "the menu to close" menus_open 0
    field_moving || fail "the game did not go on after the menu"
}

# ---- Wayland -----------------------------------------------------------------

# The game's protocol log: every request and event, with the app id, the
# window's size limits, where the keyboard is, and each frame.
readonly WAYLAND_LOG_ENV=WAYLAND_DEBUG=1
LOG=$WORK/game.log

# log_count PATTERN: the protocol log's lines that match.
log_count() { grep -c -- "$1" "$LOG" || true; }
more_in_log() { [ "$(log_count "$1")" -gt "$2" ]; }
wl_log_lines() { wc -l <"$LOG"; }
# in_log_since LINE PATTERN: a line after line LINE matches.
in_log_since() { tail -n +"$(($1 + 1))" "$LOG" | grep -q -- "$2"; }

# The main window's surface, the game's first: "wl_surface@N".
wl_main_surface() {
    grep -m 1 -oE 'get_xdg_surface\(new id xdg_surface@[0-9]+, wl_surface@[0-9]+' "$LOG" | grep -oE 'wl_surface@[0-9]+'
}

# wl_window_size XDG-SURFACE: the size a window last gave the compositor,
# its frame included where Qt draws one ("W H").
wl_window_size() {
    grep -oE "$1\.set_window_geometry\([0-9]+, [0-9]+, [0-9]+, [0-9]+" "$LOG" | tail -n 1 |
        sed -E 's/.*\([0-9]+, [0-9]+, //; s/,//'
}
# The xdg_surface of the main window, and that of the box opened last.
wl_main_xdg_surface() { grep -m 1 -oE 'get_xdg_surface\(new id xdg_surface@[0-9]+' "$LOG" | grep -oE 'xdg_surface@[0-9]+'; }
wl_box_xdg_surface() {
    local box
    box=$(grep -oE 'xdg_toplevel@[0-9]+\.set_parent\(xdg_toplevel' "$LOG" | tail -n 1 | grep -oE '^xdg_toplevel@[0-9]+')
    [ -n "$box" ] && grep -oE "xdg_surface@[0-9]+\.get_toplevel\(new id $box\)" "$LOG" | grep -oE '^xdg_surface@[0-9]+'
}
wl_box_count() { echo $(($(log_count 'set_parent(xdg_toplevel') - $(log_count 'xdg_toplevel@[0-9]*\.destroy()'))); }
# A box is open and the keyboard's last event entered a window other than
# the main one: the box's.
wl_box_has_keyboard() {
    [ "$(wl_box_count)" -gt 0 ] && [[ $(wl_keyboard_last) == enter* ]] && ! wl_keyboard_on_main
}
# The keyboard's last event: "enter wl_surface@N" or "leave wl_surface@N".
wl_keyboard_last() {
    grep -oE 'wl_keyboard@[0-9]+\.(enter|leave)\([0-9]+, [a-z_@0-9]+' "$LOG" | tail -n 1 |
        sed -E 's/.*\.(enter|leave)\([0-9]+, /\1 /'
}
wl_keyboard_on_main() { [ "$(wl_keyboard_last)" = "enter $(wl_main_surface)" ]; }
# ... or it left the game's windows.
wl_keyboard_away() { [[ $(wl_keyboard_last) == leave* ]]; }

# wl_keyboard_back_since LINE: after line LINE of the protocol log the
# keyboard left a window and then, last, entered one.
wl_keyboard_back_since() {
    local focus
    focus=$(tail -n +"$(($1 + 1))" "$LOG" | grep -oE 'wl_keyboard@[0-9]+\.(enter|leave)' | sed 's/.*\.//')
    [[ $focus == *leave*enter ]]
}

# wl_frames_away LINE: the frames the main window committed of itself (not
# the one that answers a new configuration, as Qt redraws its title bar
# inactive) while the keyboard was away from it: from line LINE of the protocol log, or from the
# keyboard's leaving it after that line where it had the keyboard then, to
# the keyboard's next coming back to it (or to now); "none" when the
# keyboard has not left it since.
wl_frames_away() {
    awk -v from="$1" -v surface="$(wl_main_surface)" '
        function keyboard(event) { return index($0, "wl_keyboard@") && index($0, "." event "(") }
        keyboard("enter") { on = index($0, ", " surface ",") > 0 }
        keyboard("leave") { if (on && NR > from) left = 1; on = 0 }
        NR == from && !on { left = 1 }
        NR > from && left && on { exit }
        /xdg_(toplevel|surface)@[0-9]+\.configure\(/ { answering = 1 }
        index($0, "-> " surface ".commit()") { if (NR > from && left && !answering) frames++; answering = 0 }
        END { print left ? frames + 0 : "none" }' "$LOG"
}
# wl_held_since LINE: the desktop took the game away after line LINE, and
# the game drew no more than HELD_FRAMES frames until it was given back. A
# game that plays draws a frame each sub-step of a fall, twenty a second; a
# held one draws none, but for a title bar of Qt's own redrawn as inactive.
readonly HELD_FRAMES=2
wl_held_since() {
    local frames
    frames=$(wl_frames_away "$1")
    [ "$frames" != none ] || fail "the keyboard never left the game"
    [ "$frames" -le "$HELD_FRAMES" ] ||
        fail "the game drew $frames frames while it was away (a held one draws at most $HELD_FRAMES)"
}

wl_drawing() {
    local from deadline=$((SECONDS + 10)) surface
    from=$(wl_log_lines)
    surface=$(wl_main_surface)
    until [ "$(tail -n +"$((from + 1))" "$LOG" | grep -c -F -- "-> $surface.commit()")" -ge 10 ]; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# wl_frames_in_refused_state LINE: the frames the main window committed,
# after line LINE of the protocol log, while the last configuration it had
# acknowledged was one it then asked to leave (unset_maximized or
# unset_fullscreen, not right after asking for the state itself, as Qt's
# title bar does): a state it refuses. Such a frame makes the state the
# window's own: KWin then moves it to the corner.
wl_frames_in_refused_state() {
    tail -n +"$(($1 + 1))" "$LOG" | awk -v surface="$(wl_main_surface)" '
        index($0, "-> xdg_surface@") && index($0, ".ack_configure(") { refused = 0; since_ack = 0; asked = 0; next }
        index($0, "-> " surface ".commit()") { if (refused) frames++; else since_ack++ }
        /-> xdg_toplevel@[0-9]+\.set_(maximized|fullscreen)\(/ { asked = 1 }
        /-> xdg_toplevel@[0-9]+\.unset_(maximized|fullscreen)\(\)/ {
            if (!asked && !refused) { frames += since_ack; refused = 1 }
            asked = 0
        }
        END { print frames + 0 }'
}

# start_other: another program's window on a Wayland desktop, as a player
# opens one (weston's flower); OTHER_PID is its process.
start_other() {
    env -u WAYLAND_DEBUG "${PRIVATE_ENV[@]}" weston-flower >>"$WORK/other.log" 2>&1 &
    OTHER_PID=$!
    OTHER_PIDS+=("$OTHER_PID")
}

# The evdev key codes of the keys the Wayland tests type, by xdotool's names.
evdev_code() {
    case $1 in
    Escape) echo 1 ;; Tab) echo 15 ;; Return) echo 28 ;; alt) echo 56 ;; space) echo 57 ;;
    F2) echo 60 ;; F3) echo 61 ;; Up) echo 103 ;; Left) echo 105 ;; Right) echo 106 ;; Down) echo 108 ;;
    *) fail "no evdev code for the key $1" ;;
    esac
}

# wl_press KEY...: each key, or alt+KEY, typed on weston's keyboard 40 ms apart.
wl_press() {
    local key
    for key in "$@"; do
        if [[ $key == alt+* ]]; then
            printf 'down %s\nkey %s\nup %s\n' "$(evdev_code alt)" "$(evdev_code "${key#alt+}")" \
                "$(evdev_code alt)" >"$INPUT_FIFO"
        else
            echo "key $(evdev_code "$key")" >"$INPUT_FIFO"
        fi
        sleep 0.04
    done
}

# wl_click X Y: a left click at a point of the desktop.
wl_click() { printf 'move %s %s\nclick\n' "$1" "$2" >"$INPUT_FIFO"; }

# The playfield's top-left corner in a screenshot: the first row that is
# dark (stars aside) over the playfield's width from a dark pixel on, right
# below a light one, the menu bar. The desktop's background is middle grey and its panel has
# nothing light above it, so only the window matches.
wl_find_playfield() {
    shot
    local found screen_width
    screen_width=$(identify -format %w "$SHOT")
    found=$(convert "$SHOT" -colorspace gray -depth 8 gray:- | od -An -v -tu1 -w"$screen_width" | awk -v width="$FIELD_WIDTH" '
        {
            for (x = 1; x <= NF; x++) {
                dark[x] = dark[x - 1] + ($x < 70)
                light[x] = light[x - 1] + ($x > 200)
            }
            for (x = width; NR > 1 && x <= NF; x++)
                if ($(x - width + 1) < 70 && dark[x] - dark[x - width] >= width * 0.95 &&
                    above[x - width + 1] - above[x - width] && above[x] - above[x - width] >= width * 0.95) {
                    print x - width, NR - 1
                    exit
                }
            for (x = 0; x <= NF; x++) above[x] = light[x]
        }')
    [ -n "$found" ] || return 1
    read -r FIELD_X FIELD_Y <<<"$found"
    CLIENT_X=$FIELD_X CLIENT_Y=$FIELD_Y
}

wl_window_settled() {
    game_running || fail "the game ended during start-up"
    wl_find_playfield || return 1
    [ "$PLACE_SEEN" = "$FIELD_X $FIELD_Y" ] && return 0
    PLACE_SEEN="$FIELD_X $FIELD_Y"
    return 1
}

# ---- the scenarios' words, through any driver's verbs ----------------------------

can() { [[ " $DESKTOP_CAN " == *" $1 "* ]]; }
box_shown() { [ "$(box_count)" -ge 1 ]; }
no_box() { [ "$(box_count)" -eq 0 ]; }
# answer_pause_box: the player goes to the pause box and presses Return; the
# box closes.
answer_pause_box() {
    activate box
    wait_until 10 "the box to have the keyboard" has_keyboard box
    press Return
    wait_until 10 "the box to close" no_box
}

# The desktop: its driver, tests/e2e/desktops/$DESKTOP.sh (see HACKING.md,
# "Adding a desktop"), started here.
DESKTOP=${DESKTOP:-xvfb}
# shellcheck source=/dev/null
source "$(dirname "${BASH_SOURCE[0]}")/desktops/$DESKTOP.sh"
require_tools
desktop_start
