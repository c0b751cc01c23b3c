# shellcheck shell=bash
# The private session the end-to-end tests and the measurement scripts run
# the real game in, sourced by tests/e2e/lib.sh and bench/lib.sh: a private
# temporary folder with home, settings and runtime folders, a private X
# server (bare, or with a window manager) or weston (the drivers of
# tests/e2e/desktops/ start the other desktops), a sound server, the
# accessibility bus and a screen reader where a test asks for them, the
# game started in the background with the environment a new user would
# have, and everything torn down on exit.
#
# The sourcing lib sets WORK_PREFIX (a name for the temporary folder) and
# may set WAIT_POLL (seconds between polls of wait_until) first, and defines
#   session_fail MESSAGE...  reports a failure its own way and exits;
#   session_on_exit STATUS   optional (the lib or its script): runs on exit
#                             first, while the game and X server still run.

# env's options that clear each variable of tests/desktop_env.txt.
DESKTOP_ENV_UNSET=()
while read -r name; do DESKTOP_ENV_UNSET+=(-u "$name"); done < <(grep -E '^[A-Z_][A-Z0-9_]*$' \
    "$(dirname "${BASH_SOURCE[0]}")/desktop_env.txt")

WORK=$(mktemp -d "${TMPDIR:-/tmp}/${WORK_PREFIX:-stakari}.XXXXXX")
CONFIG_DIR=$WORK/config
mkdir -p "$WORK/home/.cache" "$CONFIG_DIR"
# The runtime folder holds the sessions' sockets, whose paths may be at most
# 107 bytes long: it lies in /tmp whatever the length of TMPDIR, private to
# its user as Qt wants it (mktemp makes it so).
RUNTIME_DIR=$(mktemp -d "/tmp/${WORK_PREFIX:-stakari}-runtime.XXXXXX")
XVFB_PID=
WM_PID=
WESTON_PID=
DESKTOP_PIDS=()  # a desktop's own programs, in the order they were started
INPUT_PID=
INPUT_FIFO=  # where the Wayland sessions' keys and clicks are written
SOUND_PIDS=()
SCREEN_READER_PIDS=()
OTHER_PIDS=()  # other programs a test runs on the desktop
GAME_PID=

# The environment of a program run on the X server with the private folders,
# as the game would run for a new user: `env "${PRIVATE_ENV[@]}" COMMAND...`.
# The test run's platform and the desktop it was started from must not leak in.
PRIVATE_ENV=(-u WinDir -u QT_QPA_PLATFORM "${DESKTOP_ENV_UNSET[@]}" QT_QPA_PLATFORM=xcb
    HOME="$WORK/home" XDG_CONFIG_HOME="$CONFIG_DIR" XDG_RUNTIME_DIR="$RUNTIME_DIR"
    XDG_CACHE_HOME="$WORK/home/.cache")

# wait_until SECONDS WHAT COMMAND...: polls COMMAND until it succeeds.
wait_until() {
    local seconds=$1 what=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || session_fail "timed out after ${seconds}s waiting for $what"
        sleep "${WAIT_POLL:-0.05}"
    done
}

# The X server picks a free display itself (-displayfd), so runs may overlap.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
        3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    wait_until 10 "the X server" test -s "$WORK/display"
    DISPLAY=:$(head -n 1 "$WORK/display")
    export DISPLAY
}

# start_window_manager: openbox on the X server, as a desktop has one; it
# frames and places the windows and decides the focus. Ready once it runs
# its start-up command, as it enters its event loop: it announces itself on
# the root window long before, and a window mapped in between may stay
# unmapped until some other event wakes it (it reads that request during
# start-up and then waits on the connection only). openbox parses the
# command as a shell would.
start_window_manager() {
    local started=$WORK/openbox.started
    env "${PRIVATE_ENV[@]}" openbox --sm-disable --startup "touch ${started@Q}" >"$WORK/openbox.log" 2>&1 &
    WM_PID=$!
    wait_until 10 "the window manager" test -e "$started"
}

# start_weston INPUT-MODULE [WESTON-INI]: a headless Wayland compositor
# instead of the X server, with a keyboard and a mouse that WESTON_INPUT (a
# FIFO) drives through the module (tests/e2e/weston_input.cpp); weston's
# defaults unless a weston.ini is given. Its debug protocol lets
# weston-screenshooter take pictures. The game then runs on it natively.
start_weston() {
    WESTON_INPUT=$WORK/weston-input
    [ -p "$WESTON_INPUT" ] || mkfifo "$WESTON_INPUT"
    local config=--no-config
    [ -z "${2:-}" ] || config=--config=$2
    STAKARI_WESTON_INPUT=$WESTON_INPUT env "${PRIVATE_ENV[@]}" weston --backend=headless-backend.so \
        --socket=wayland-stakari --idle-time=0 --use-pixman --debug --width=1024 --height=768 \
        "$config" --modules="$1" >"$WORK/weston.log" 2>&1 &
    WESTON_PID=$!
    INPUT_FIFO=$WESTON_INPUT
    wait_until 10 "the Wayland compositor" test -S "$RUNTIME_DIR/wayland-stakari"
    PRIVATE_ENV+=(QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wayland-stakari DISPLAY=)
}

# start_input_client CLIENT: a Wayland client (tests/e2e/wayland_input.cpp)
# that stays connected as the seat's keyboard (and mouse, where the
# compositor lets it), typing what is written to the FIFO INPUT_FIFO.
start_input_client() {
    INPUT_FIFO=$WORK/wayland-input
    [ -p "$INPUT_FIFO" ] || mkfifo "$INPUT_FIFO"
    env "${PRIVATE_ENV[@]}" "$1" "$INPUT_FIFO" >"$WORK/input.log" 2>&1 &
    INPUT_PID=$!
    wait_until 10 "the virtual keyboard" grep -q '^ready$' "$WORK/input.log"
}

# start_sound_server: a PulseAudio server of the session's own, playing into
# a null sink, as a desktop's sound server would play the game's sounds; what
# it plays is logged in $WORK/sound.log ("Event 'new' on sink-input #N").
start_sound_server() {
    env "${PRIVATE_ENV[@]}" pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
        -L module-null-sink -L module-native-protocol-unix >"$WORK/pulseaudio.log" 2>&1 &
    SOUND_PIDS+=($!)
    wait_until 10 "the sound server" test -S "$RUNTIME_DIR/pulse/native"
    # Untranslated, as sound_played reads it.
    env "${PRIVATE_ENV[@]}" LC_ALL=C pactl subscribe >"$WORK/sound.log" 2>&1 &
    SOUND_PIDS+=($!)
}
sound_played() { grep -q "'new' on sink-input" "$WORK/sound.log"; }
# sound_cached NAME: the server holds the theme's sound NAME, which it was
# given to play (libcanberra keeps each sound it plays there, by its name).
sound_cached() { env "${PRIVATE_ENV[@]}" LC_ALL=C pactl list samples | grep -qx "[[:space:]]*Name: $1"; }

# start_accessibility_bus: the accessibility bus of the session's D-Bus
# session (which the caller runs in: dbus-run-session), as a desktop starts
# it; programs started afterwards with the private environment register on it.
start_accessibility_bus() {
    [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || session_fail "no D-Bus session: run under dbus-run-session"
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$WORK/atspi.log" 2>&1 &
    SCREEN_READER_PIDS+=($!)
    PRIVATE_ENV+=(QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1)
}

# start_speech_dispatcher: a speech-dispatcher of the session's own, on
# $RUNTIME_DIR/speechd.sock, whose only voice is its dummy module, or
# SPEECH_VOICE's (a module's name: espeak-ng, generic) with the
# configuration SPEECH_VOICE_CONFIG in $WORK/speechd/modules, if any, playing
# into the session's sound server (started first), a null sink at the pace of
# real sound. Where VOICE_LOG is set, tests/e2e/voice_log.py writes there
# what the voice begins, has said and ends of each text.
start_speech_dispatcher() {
    mkdir -p "$WORK/speechd"
    local voice=${SPEECH_VOICE:-dummy}
    printf '%s\n' "AddModule \"$voice\" \"sd_$voice\" \"${SPEECH_VOICE_CONFIG:-}\"" "DefaultModule $voice" \
        'AudioOutputMethod "pulse"' >"$WORK/speechd/speechd.conf"
    [ -z "${VOICE_LOG:-}" ] || printf '%s\n' 'LogLevel 5' "LogDir \"$WORK/speechd\"" >>"$WORK/speechd/speechd.conf"
    # In a locale that every machine has, whatever the test run's: an unknown
    # one keeps speech-dispatcher from starting.
    env "${PRIVATE_ENV[@]}" LC_ALL=C.UTF-8 LANGUAGE= speech-dispatcher --run-single --timeout 0 --config-dir "$WORK/speechd" \
        --communication-method unix_socket --socket-path "$RUNTIME_DIR/speechd.sock" --pid-file "$WORK/speechd.pid" \
        >"$WORK/speechd.log" 2>&1 &
    SCREEN_READER_PIDS+=($!)
    wait_until 20 "speech-dispatcher" test -S "$RUNTIME_DIR/speechd.sock"
    if [ -n "${VOICE_LOG:-}" ]; then
        : >"$VOICE_LOG"
        /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/e2e/voice_log.py" "$WORK/speechd/speech-dispatcher.log" \
            "$VOICE_LOG" >"$WORK/voice_log.out" 2>&1 &
        SCREEN_READER_PIDS+=($!)
    fi
}

# start_screen_reader: Orca on the accessibility bus, speaking through the
# session's own speech-dispatcher (start_speech_dispatcher), in the language
# SPEECH_LANGUAGE where it is set. Orca's debug log, $ORCA_LOG, says what it
# speaks in "SPEECH OUTPUT: '...'" lines. Ready once Orca has said it is on.
start_screen_reader() {
    ORCA_LOG=$WORK/orca.log
    mkdir -p "$WORK/orca"
    [ ${#SOUND_PIDS[@]} -gt 0 ] || start_sound_server
    start_speech_dispatcher
    [ -z "${SPEECH_LANGUAGE:-}" ] || printf '{"general": {}, "pronunciations": {}, "keybindings": {}, "profiles": %s}\n' \
        "{\"default\": {\"profile\": [\"Default\", \"default\"], \"voices\": {\"default\": {\"family\": {\"lang\": \"$SPEECH_LANGUAGE\"}}}}}" \
        >"$WORK/orca/user-settings.conf"
    # Its settings in the private folder, in memory; no braille display; its
    # own words in English, in a locale every machine has.
    env "${PRIVATE_ENV[@]}" LC_ALL=C.UTF-8 LANGUAGE= GSETTINGS_BACKEND=memory \
        SPEECHD_ADDRESS="unix_socket:$RUNTIME_DIR/speechd.sock" \
        /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/orca_launch.py" --debug-file="$ORCA_LOG" \
        --user-prefs="$WORK/orca" --disable=braille --disable=braille-monitor >"$WORK/orca.out" 2>&1 &
    SCREEN_READER_PIDS+=($!)
    wait_until 60 "Orca to start" speech_logged
}
speech_logged() { grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$ORCA_LOG" 2>/dev/null; }

# spoken [FROM]: what Orca has said, one utterance a line, from the
# utterance numbered FROM (1 by default) on.
spoken() {
    # Each line ends with the voice it is said in: a dictionary, or None.
    sed -n "s/^.* - SPEECH OUTPUT: '\(.*\)' *\([{[].*\|None\)\$/\1/p" "$ORCA_LOG" | tail -n +"${1:-1}"
}
# The number of utterances so far.
spoken_count() { grep -c ' - SPEECH OUTPUT: ' "$ORCA_LOG" || true; }

# stop_session_process PID: asks it to end, and ends it when it has not
# within five seconds (Orca may be waiting on a bus that is going away).
# bash tells of a child that a signal ended ("Killed") on its standard error
# after a later command: here, where neither that nor kill's errors show.
stop_session_process() {
    [ -n "$1" ] || return 0
    {
        kill "$1" || true
        local deadline=$((SECONDS + 5))
        while process_running "$1" && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.05; done
        kill -KILL "$1" || true
        wait "$1" || true
    } 2>/dev/null
}
# Running, and not merely an exited child that waits to be reaped. Read with
# builtins only, as waits call it every poll.
process_running() {
    local stat state
    [ -n "$1" ] && read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
    # the name in field 2 may hold blanks: the state follows its closing parenthesis
    state=${stat##*) }
    state=${state%% *}
    [ -n "$state" ] && [ "$state" != Z ]
}

stop_xvfb() {
    stop_session_process "$XVFB_PID"
    XVFB_PID=
}

# launch_game GAME [FOLDER]: the game in the background, run in FOLDER (the
# current one by default) with the private environment, its output in
# $WORK/game.log. The subshell and env exec the game, so GAME_PID is the
# game's own.
launch_game() {
    (cd "${2:-$PWD}" && exec env "${PRIVATE_ENV[@]}" "$1" >"$WORK/game.log" 2>&1) &
    GAME_PID=$!
}

game_running() { process_running "$GAME_PID"; }

stop_game() {
    [ -n "$GAME_PID" ] || return 0
    { kill -KILL "$GAME_PID" || true; wait "$GAME_PID" || true; } 2>/dev/null
    GAME_PID=
}

# Also when a check fails or the run is interrupted: nothing of the session
# may outlive it. The exit status is kept.
session_exit() {
    local status=$?
    if declare -F session_on_exit >/dev/null; then session_on_exit "$status" || true; fi
    stop_game
    for pid in "${OTHER_PIDS[@]}"; do stop_session_process "$pid"; done
    stop_session_process "$WM_PID"
    # The screen reader before what it uses: speech-dispatcher, the bus, the sound server.
    local i
    for ((i = ${#SCREEN_READER_PIDS[@]} - 1; i >= 0; i--)); do stop_session_process "${SCREEN_READER_PIDS[i]}"; done
    for pid in "${SOUND_PIDS[@]}"; do stop_session_process "$pid"; done
    stop_session_process "$INPUT_PID"
    stop_session_process "$WESTON_PID"
    for ((i = ${#DESKTOP_PIDS[@]} - 1; i >= 0; i--)); do stop_session_process "${DESKTOP_PIDS[i]}"; done
    stop_xvfb
    rm -rf "$WORK" "$RUNTIME_DIR"
    exit "$status"
}
trap session_exit EXIT
trap 'exit 130' INT TERM
