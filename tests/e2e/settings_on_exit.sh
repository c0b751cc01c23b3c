#!/usr/bin/env bash
# What leaving the game writes. English chosen in the Options menu and the
# Exit command write the settings file; the next start comes up in English;
# closing the window during a game writes the file as well; Escape writes
# nothing, whatever was chosen before it.
# Usage: settings_on_exit.sh GAME-BINARY CLOSE-WINDOW-HELPER

GAME=$1
CLOSE_WINDOW=$2
source "$(dirname "$0")/lib.sh"

[ -x "$CLOSE_WINDOW" ] || fail "the close-window helper '$CLOSE_WINDOW' is missing"

LABEL_RU=$WORK/label-ru.png
LABEL_EN=$WORK/label-en.png

# label1_picture FILE: the Start label as it is shown now.
label1_picture() {
    shot
    crop_client 248 0 89 25 "$1"
}
label1_is() {
    label1_picture "$WORK/label-now.png"
    same_picture "$WORK/label-now.png" "$1"
}
label1_is_not() { ! label1_is "$1"; }

# expect_settings LANG: the file holds the three settings in order and the
# fifty records entries, blank lines and line ends aside.
expect_settings() {
    [ -f "$INI" ] || fail "no settings file was written"
    local expected actual colours rank
    expected=$(
        printf '%s\n' '[Settings]' Colors=5 Picture=2 "Lang=$1"
        for colours in 3 4 5 6 7; do
            echo "[Records Table $colours]"
            for rank in $(seq 10); do echo "$rank=Ubo,150000"; done
        done
    )
    actual=$(tr -d '\r' <"$INI" | grep -v '^[[:space:]]*$' | grep -v -x -F -e '[Mine]' -e 'keep=yes')
    [ "$actual" = "$expected" ] || fail "the settings file reads:
$(cat "$INI")"
}

step "first start, no settings file: Russian; Alt+G opens no menu"
start_game
label1_picture "$LABEL_RU"
press alt+g
stays_false 0.5 menu_open || fail "Alt+G opened a menu in Russian"

step "Options > Language > English by the access keys relabels the window"
choose_english
wait_until 10 "the Start label to change" label1_is_not "$LABEL_RU"
label1_picture "$LABEL_EN"

step "Game > Exit by Alt+G and x writes the file with Lang=30"
press alt+g
wait_until 10 "the Game menu" menus_open 1
press x
wait_game_end 10
[ "$GAME_STATUS" -eq 0 ] || fail "Exit ended the game with status $GAME_STATUS"
expect_settings 30

step "second start comes up in English"
# Marks that only a new save can undo, and a section of the player's own.
sed -i 's/^1=Ubo,150000/1=Nobody,1/' "$INI"
printf '[Mine]\nkeep=yes\n' >>"$INI"
start_game
wait_until 10 "the English Start label" label1_is "$LABEL_EN"
press alt+g
wait_until 10 "the English Game menu" menus_open 1
press Escape
wait_until 10 "the menu to close" menus_open 0

step "closing the window during a game writes the file again"
press F2
wait_until 10 "the first piece in column 3" piece_alone_in 3
close_window "$MAIN_WID"
wait_game_end 10
[ "$GAME_STATUS" -eq 0 ] || fail "closing the window ended the game with status $GAME_STATUS"
expect_settings 30
grep -q -x -F 'keep=yes' <(tr -d '\r' <"$INI") || fail "the save lost a section it does not own"

step "Russian chosen, then Escape: nothing is written"
cp "$INI" "$WORK/saved.ini"
start_game
press alt+o
wait_until 10 "the Options menu" menus_open 1
press l
wait_until 10 "the Language submenu" menus_open 2
press Cyrillic_er
wait_until 10 "the Start label to turn Russian" label1_is "$LABEL_RU"
press Escape
wait_game_end 10
[ "$GAME_STATUS" -eq 0 ] || fail "Escape ended the game with status $GAME_STATUS"
cmp -s "$INI" "$WORK/saved.ini" || fail "Escape changed the settings file"
echo "PASS $TEST_NAME"
