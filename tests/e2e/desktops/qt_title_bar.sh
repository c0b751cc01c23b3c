# shellcheck shell=bash
# The verbs of a Wayland desktop whose windows the tests cannot list and
# that draws no title bars, so that Qt draws its own (weston, mutter): the
# windows are read from the game's protocol log, the game's window is
# activated by a click on its title bar, maximise asked for by the title
# bar's button; another window is a new one each time, which takes the
# keyboard, and a box takes it itself. Sourced by those drivers.

# Qt's own title bar on Wayland (weston, mutter): its middle (TITLE_X,
# TITLE_Y), its maximise button (MAXIMISE_X), the second from the right, and
# its close button (CLOSE_X), from the playfield's place and the size the
# window asked for.
readonly QT_TITLE_BAR=30 QT_BORDER=3
qt_title_bar() {
    local width height
    read -r width height <<<"$(grep -oE 'set_min_size\([0-9]+, [0-9]+\)' "$LOG" | head -n 1 | tr -dc '0-9 ')"
    TITLE_Y=$((FIELD_Y - (height - CLIENT_HEIGHT) - QT_TITLE_BAR / 2))
    TITLE_X=$((FIELD_X + width / 3))
    MAXIMISE_X=$((FIELD_X - QT_BORDER + width + 2 * QT_BORDER - 40))
    CLOSE_X=$((FIELD_X - QT_BORDER + width + 2 * QT_BORDER - 15))
}
# qt_maximise_button: a click on it; returns once the game has asked to
# leave the state the title bar asked for.
qt_maximise_button() {
    local from
    from=$(wl_log_lines)
    qt_title_bar
    click "$MAXIMISE_X" "$TITLE_Y"
    wait_until 10 "the maximise request" in_log_since "$from" 'xdg_toplevel@[0-9]*\.set_maximized()'
    wait_until 10 "the game to leave the state" in_log_since "$from" 'xdg_toplevel@[0-9]*\.unset_maximized()'
}

open_other() { :; }
activate() {
    case $1 in
    main) qt_title_bar && click "$TITLE_X" "$TITLE_Y" ;;
    box) ;;
    other) start_other ;;
    esac
}
has_keyboard() {
    case $1 in
    main) wl_keyboard_on_main ;;
    box) wl_box_has_keyboard ;;
    other) wl_keyboard_away ;;
    esac
}
box_count() { wl_box_count; }
main_place() { wl_find_playfield && echo "$FIELD_X $FIELD_Y"; }
request() { qt_maximise_button; }
# close_main: the player closes the game's window with the title bar's button.
close_main() { qt_title_bar && click "$CLOSE_X" "$TITLE_Y"; }
