# shellcheck shell=bash
# shellcheck disable=SC2034  # its variables are for tests/e2e/lib.sh and the scenarios
# KWin (Plasma's compositor) on its virtual back end, 1024x768, with the
# decorations that Plasma installs (Breeze, when kwin-style-breeze is there),
# on a D-Bus session of its own: the windows read and driven through KWin
# scripts, the screen through ScreenShot2 (kwin_shot.py), keys and clicks by
# DESKTOP_HELPER (tests/e2e/wayland_input.cpp) through KWin's fake input.
# Sourced by tests/e2e/lib.sh.

DESKTOP_TOOLS=(kwin_wayland:kwin-wayland dbus-daemon:dbus dbus-send:dbus weston-flower:weston)
DESKTOP_WAYLAND=1
DESKTOP_NEEDS_HELPER=1
DESKTOP_CAN="away_in_box minimise fullscreen maximise"
OTHER_PID=

# Its binary carries a file capability that a container may refuse to run:
# a copy without it is run, under the same name, which KWin's own Qt plugin
# asks for.
desktop_start() {
    /usr/bin/python3 -c 'import gi' 2>/dev/null || fail "python3-gi not found: apt-get install python3-gi"
    mkdir -p "$WORK/kwin"
    cp /usr/bin/kwin_wayland "$WORK/kwin/kwin_wayland"
    dbus-daemon --session --address="unix:path=$RUNTIME_DIR/bus" --nofork --nopidfile >"$WORK/dbus.log" 2>&1 &
    DESKTOP_PIDS+=($!)
    wait_until 10 "the D-Bus session" test -S "$RUNTIME_DIR/bus"
    PRIVATE_ENV+=("DBUS_SESSION_BUS_ADDRESS=unix:path=$RUNTIME_DIR/bus")
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$RUNTIME_DIR/bus
    env "${PRIVATE_ENV[@]}" DISPLAY= KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 \
        KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 QT_LOGGING_RULES=kwin_scripting.debug=true \
        "$WORK/kwin/kwin_wayland" --virtual --width 1024 --height 768 --socket wayland-stakari \
        >"$WORK/kwin.log" 2>&1 &
    DESKTOP_PIDS+=($!)
    wait_until 20 "KWin" kwin_ready
    PRIVATE_ENV+=(QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wayland-stakari DISPLAY=)
    start_input_client "$DESKTOP_HELPER"
}
kwin_ready() {
    [ -S "$RUNTIME_DIR/wayland-stakari" ] &&
        dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.freedesktop.DBus.Peer.Ping >/dev/null 2>&1
}

shot() {
    /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/../kwin_shot.py" "$WORK/shot.ppm" || fail "KWin took no picture"
    convert "$WORK/shot.ppm" "$SHOT"
}
press() { wl_press "$@"; }
click() { wl_click "$@"; }

# kwin_run JS: runs JS as a KWin script; what it hands to out() comes on
# standard output, a line each.
kwin_run() {
    # Named by the time: it runs in command substitutions, where no counter counts.
    local name=stakari-${EPOCHREALTIME/[.,]/} id
    local file=$WORK/$name.js
    printf 'function out(text) { print("@%s " + text); }\n%s\nout("done");\n' "$name" "$1" >"$file"
    id=$(dbus-send --session --print-reply=literal --dest=org.kde.KWin /Scripting \
        org.kde.kwin.Scripting.loadScript "string:$file" "string:$name" | awk '{ print $2 }')
    dbus-send --session --print-reply --dest=org.kde.KWin "/$id" org.kde.kwin.Script.run >/dev/null ||
        fail "KWin did not run its script"
    wait_until 10 "KWin's script" grep -q "js: @$name done" "$WORK/kwin.log"
    dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.unloadScript \
        "string:$name" >/dev/null
    sed -n "s/^js: @$name //p" "$WORK/kwin.log" | grep -v '^done$' || true
}
# The windows WHICH names as the JS condition that picks them in a client c.
pick() {
    case $1 in
    main) echo "c.pid == $GAME_PID && !c.transient" ;;
    box) echo "c.pid == $GAME_PID && c.transient" ;;
    other) echo "c.pid == $OTHER_PID" ;;
    esac
}
# on WHICH JS: runs JS with c each window picked.
on() { kwin_run "workspace.clientList().forEach(function (c) { if ($(pick "$1")) { $2 } });"; }
frame_of() { echo "[c.frameGeometry.x, c.frameGeometry.y, c.frameGeometry.width, c.frameGeometry.height].join(' ')"; }

open_other() {
    start_other
    wait_until 10 "the other window" other_listed
}
other_listed() { [ -n "$(on other 'out(1);')" ]; }
activate() { on "$1" 'workspace.activeClient = c;' >/dev/null; }
has_keyboard() { [ "$(on "$1" 'if (c.active) out(1);')" = 1 ]; }
# Only what is on the screen: KWin minimises a window's boxes with it.
box_count() { on box 'if (!c.minimized) out(1);' | wc -l; }
box_rects() { on box "if (!c.minimized) out($(frame_of));"; }
shown() { [ -n "$(on "$1" 'if (!c.minimized) out(1);')" ]; }
minimise() { on main 'c.minimized = true;' >/dev/null; }
restore() { on main 'c.minimized = false; workspace.activeClient = c;' >/dev/null; }
main_place() { on main "out([c.fullScreen, c.maximizable, $(frame_of)].join(' '));"; }
# request fullscreen|maximise: returns once KWin has refused it (a window of
# fixed size is not maximizable) or the game has asked to leave it. KWin
# takes the state at once where it grants it.
request() {
    local from granted
    from=$(wl_log_lines)
    if [ "$1" = fullscreen ]; then
        granted=$(on main 'c.fullScreen = true; out(c.fullScreen);')
        [ "$granted" = false ] ||
            wait_until 10 "the game to leave full screen" in_log_since "$from" 'xdg_toplevel@[0-9]*\.unset_fullscreen()'
    else
        granted=$(on main 'out(c.maximizable); c.setMaximize(true, true);')
        [ "$granted" = false ] ||
            wait_until 10 "the game to leave the maximised state" in_log_since "$from" 'xdg_toplevel@[0-9]*\.unset_maximized()'
    fi
}
