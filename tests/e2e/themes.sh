#!/usr/bin/env bash
# The window under dark and high-contrast themes: every text and frame it
# draws reads at least as well as on the default theme, where it shows its
# designed colours on the light face. Measured from screenshots of the real
# game as WCAG contrast ratios: each label's text against the label's own
# background, each frame against the face beside it. A dark style (Adwaita's,
# from adwaita-qt6) and a dark palette from the platform theme (Qt's GTK
# theme with GTK's dark Adwaita) both turn the desktop's face dark.
# Usage: themes.sh GAME-BINARY
GAME=$1
source "$(dirname "$0")/lib.sh"

# What is measured, in the pixels of the main window's client area or of the
# About window: a text by the rectangle of its label (its border left out), a
# frame by a pixel of its left edge. The About window's OK button is the
# desktop's own, drawn by its style: it is not among them.
# window|name|kind|left top [width height]|designed colour
readonly ITEMS=(
    "main|Start|text|248 0 89 25|0 0 255"
    "main|Pause (disabled)|text|248 32 89 25|128 128 128"
    "main|score|text|248 64 89 25|0 192 0"
    "main|score caption|text|208 72 34 13|0 192 0"
    "main|preview frame|frame|208 32|0 0 0"
    "main|Start frame|frame|248 12|0 0 255"
    "main|Pause frame|frame|248 44|128 128 128"
    "main|score frame|frame|248 76|0 192 0"
    "about|credit line|text|96 16 140 15|0 0 0"
    "about|e-mail line|text|104 40 137 17|48 140 198"
    "about|title|text|80 104 145 25|255 0 255"
    "about|text block|text|10 130 285 80|0 192 0"
    "about|portrait frame|frame|8 48|0 0 0"
    "about|text frame|frame|8 150|0 192 0"
)

# name|environment
readonly THEMES=(
    "default|"
    "Adwaita-Dark style|QT_STYLE_OVERRIDE=Adwaita-Dark"
    "high-contrast style|QT_STYLE_OVERRIDE=Adwaita-HighContrastInverse"
    "dark GTK palette|QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark"
)

readonly CONTRAST_AWK='
function linear(c) { c /= 255; return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ^ 2.4 }
function luminance(r, g, b) { return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b) }
function ratio(a, b) { return a > b ? (a + 0.05) / (b + 0.05) : (b + 0.05) / (a + 0.05) }'

# window_rgb X Y W H: the pixels of a rectangle of the client area in the
# window's screenshot, one "r g b" line each.
window_rgb() {
    convert "$SHOT" -crop "$3x$4+$1+$((CLIENT_TOP + $2))" +repage -alpha off -depth 8 rgb:- | od -An -v -tu1 -w3
}

# text_contrast X Y W H: the label's background is its commonest colour, its
# text the colour that stands out most from it among those that cover a
# two-hundredth of the rest, five pixels at least: the ink of the strokes,
# where the shades of smoothing at their edges are paler and single stray
# pixels do not count. Thin fonts (Noto Sans) reach full ink in few pixels.
text_contrast() {
    window_rgb "$@" | awk "$CONTRAST_AWK"'
        { count[$1 " " $2 " " $3]++ }
        END {
            for (c in count) if (count[c] > most) { most = count[c]; ground = c }
            split(ground, g, " ")
            least = (NR - most) / 200
            if (least < 5) least = 5
            for (c in count) {
                if (c == ground || count[c] < least) continue
                split(c, t, " ")
                r = ratio(luminance(t[1], t[2], t[3]), luminance(g[1], g[2], g[3]))
                if (r > found) found = r
            }
            printf "%.2f\n", found
        }'
}

# frame_contrast X Y: the frame's pixel against the face two pixels left.
frame_contrast() {
    window_rgb $(($1 - 2)) "$2" 3 1 | awk "$CONTRAST_AWK"'
        { r[NR] = $1; g[NR] = $2; b[NR] = $3 }
        END { printf "%.2f\n", ratio(luminance(r[3], g[3], b[3]), luminance(r[1], g[1], b[1])) }'
}

# The designed colour's contrast on the given face ("r g b").
designed_contrast() {
    awk "$CONTRAST_AWK"' BEGIN { split(ARGV[1], c, " "); split(ARGV[2], f, " "); ARGC = 1
        printf "%.2f\n", ratio(luminance(c[1], c[2], c[3]), luminance(f[1], f[2], f[3])) }' "$1" "$2"
}

# The window has been drawn: the Start label shows its blue text.
start_label_drawn() {
    import -window "$MAIN_WID" "$SHOT" 2>/dev/null || return 1
    [ "$(window_rgb 250 2 85 21 | grep -c '^ *0 *0 *255$')" -ge 40 ]
}

# measure WINDOW: checks each of the window's items against the default
# theme's figure, or on the default theme against its designed colour.
measure() {
    local item window what kind place colour figure designed
    for item in "${ITEMS[@]}"; do
        IFS='|' read -r window what kind place colour <<<"$item"
        [ "$window" = "$1" ] || continue
        # shellcheck disable=SC2086 # the place is separate numbers
        figure=$(${kind}_contrast $place)
        if [ -z "${theme_env[*]}" ]; then
            default_figure[$what]=$figure
            designed=$(designed_contrast "$colour" "$default_face")
            printf '   %-18s %6s:1 (designed colour on the face: %s:1)\n' "$what" "$figure" "$designed"
            # Smoothing leaves the thin strokes of small text a little paler.
            awk -v a="$figure" -v b="$designed" 'BEGIN { exit !(a >= b * 0.9 && a <= b * 1.02) }' ||
                { echo "FAIL: on the default theme the $what reads $figure:1, not the designed $designed:1" >&2
                  failures=$((failures + 1)); }
        else
            printf '   %-18s %6s:1 (default theme: %s:1)\n' "$what" "$figure" "${default_figure[$what]}"
            awk -v a="$figure" -v b="${default_figure[$what]}" 'BEGIN { exit !(a >= b * 0.98) }' ||
                { echo "FAIL: under the $name the $what reads $figure:1, worse than ${default_figure[$what]}:1" >&2
                  failures=$((failures + 1)); }
        fi
    done
}

# The About window has been drawn: its title shows in magenta.
about_drawn() {
    import -window "$BOX" "$SHOT" 2>/dev/null || return 1
    [ "$(window_rgb 80 104 145 25 | grep -c '^ *255 *0 *255$')" -ge 40 ]
}

# The menu bar's empty right end, which the theme colours.
menu_bar_luminance() {
    convert "$SHOT" -crop "1x1+$((WIN_WIDTH - 4))+2" +repage -alpha off -depth 8 rgb:- | od -An -tu1 |
        awk "$CONTRAST_AWK"'{ printf "%.3f\n", luminance($1, $2, $3) }'
}

base_env=("${PRIVATE_ENV[@]}")
declare -A default_figure
default_face=
failures=0
for theme in "${THEMES[@]}"; do
    name=${theme%%|*}
    read -ra theme_env <<<"${theme#*|}"
    step "$name"
    PRIVATE_ENV=("${base_env[@]}" "${theme_env[@]}")
    launch_game "$GAME" "$WORK"
    wait_until 20 "the main window" find_main_window
    read -r _ _ WIN_WIDTH WIN_HEIGHT <<<"$(client_geometry "$MAIN_WID")"
    CLIENT_TOP=$((WIN_HEIGHT - CLIENT_HEIGHT))
    wait_until 10 "the window to be drawn" start_label_drawn
    cp "$SHOT" "$WORK/${name// /-}.png"

    menu_bar=$(menu_bar_luminance)
    if [ -z "${theme_env[*]}" ]; then
        default_face=$(window_rgb 300 300 1 1 | xargs)
    else
        awk -v l="$menu_bar" 'BEGIN { exit !(l < 0.1) }' ||
            fail "$name: the menu bar is not dark (luminance $menu_bar): the theme did not apply" \
                "(apt-get install adwaita-qt6 qt6-gtk-platformtheme)"
    fi
    measure main

    # Help > About, by the Russian access keys.
    focus "$MAIN_WID"
    press alt+Cyrillic_ha
    wait_until 10 "the Help menu" menus_open 1
    press Cyrillic_o
    wait_box "О программе..."
    CLIENT_TOP=0
    wait_until 10 "the About window to be drawn" about_drawn
    cp "$SHOT" "$WORK/${name// /-}-about.png"
    measure about
    stop_game
done
[ "$failures" -eq 0 ] || fail "$failures figure(s) less readable than designed"
echo "every text and frame reads at least as well as designed"
