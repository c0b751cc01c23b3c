#!/usr/bin/env bash
# The command line as packagers and scripts use it: --help, --version, a bad
# option or argument, Qt's own options, and a plain start.
#   command_line.sh STAKARI_BINARY VERSION
set -euo pipefail

game=$1
version=$2
work=$(mktemp -d)
# Where a Wayland display's socket is looked for: in /tmp, so that its path
# is short enough for a socket whatever the length of TMPDIR.
runtime=$(mktemp -d /tmp/stakari-runtime.XXXXXX)
trap 'rm -rf "$work" "$runtime"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Runs the game with a private home and no display at all but what the
# arguments ask for and what display_env (VAR=VALUE words) sets.
# The desktop the test was started from is left out too (tests/desktop_env.txt).
display_env=()
desktop_env_unset=()
while read -r name; do desktop_env_unset+=(-u "$name"); done < <(grep -E '^[A-Z_][A-Z0-9_]*$' \
    "$(dirname "$0")/../desktop_env.txt")
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u WinDir "${desktop_env_unset[@]}" HOME="$work/home" \
        XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$runtime" "${display_env[@]}" \
        timeout 5 "$game" "$@" >"$work/out" 2>"$work/err"
}

# The first lines of FILE, as many as EXPECTED has, joined by '|'.
first_lines() {  # first_lines FILE EXPECTED
    head -n "$(($(tr -cd '|' <<<"$2" | wc -c) + 1))" "$1" | paste -sd '|'
}

usage_line='Usage: stakari [options]'
# expect STATUS STDOUT STDERR ARGS...: the exit status and the first lines of
# standard output and standard error, joined by '|' ('' for none).
expect() {
    local status=$1 out=$2 err=$3 actual=0
    shift 3
    run "$@" || actual=$?
    local got_out got_err
    got_out=$(first_lines "$work/out" "$out")
    got_err=$(first_lines "$work/err" "$err")
    [ "$actual" -eq "$status" ] || fail "stakari $*: exit status $actual, not $status"
    [ "$got_out" = "$out" ] || fail "stakari $*: standard output '$got_out', not '$out'"
    [ "$got_err" = "$err" ] || fail "stakari $*: standard error '$got_err', not '$err'"
    [ -n "$out" ] || [ ! -s "$work/out" ] || fail "stakari $*: unexpected standard output: $(cat "$work/out")"
    [ -n "$err" ] || [ ! -s "$work/err" ] || fail "stakari $*: unexpected standard error: $(cat "$work/err")"
}

# Answered without a display.
expect 0 "$usage_line" '' --help
expect 0 "$usage_line" '' -h
expect 0 "stakari $version" '' --version
expect 0 "stakari $version" '' -v
# Qt's own options are taken before the game's: here the platform without
# which the program could not start at all.
expect 0 "stakari $version" '' -platform offscreen --version
expect 0 "$usage_line" '' --help -platform offscreen
# One line naming what is wrong, then the usage, all on standard error.
expect 2 '' "stakari: Unknown option 'bogus'.|$usage_line" -platform offscreen --bogus
expect 2 '' "stakari: Unknown option 'x'.|$usage_line" -platform offscreen -x
expect 2 '' "stakari: unexpected argument 'extra'.|$usage_line" -platform offscreen extra
# Qt's messages while it starts are held until its platform is up, not lost.
expect 2 '' "No such plugin for spec \"nosuch\"|stakari: Unknown option 'bogus'." -platform offscreen -plugin nosuch --bogus
# The same without a display: the arguments are wrong whatever the screen.
expect 2 '' "stakari: Unknown option 'bogus'.|$usage_line" --bogus
expect 2 '' "stakari: unexpected argument 'extra'.|$usage_line" extra
expect 0 "stakari $version" '' -style fusion --version

# Without a display the game says so on one line; never Qt's abort.
no_display='stakari: no display: set DISPLAY or WAYLAND_DISPLAY'
expect 1 '' "$no_display"
expect 1 '' "$no_display" -style fusion
# A display named but not there: Qt's reasons for each one it tried, on one line.
unused=4000
while [ -e "/tmp/.X11-unix/X$unused" ]; do unused=$((unused + 1)); done
x_reason="could not connect to display :$unused"
wayland_reason='Failed to create wl_display (No such file or directory)'
while IFS='|' read -r environment reason; do
    read -ra display_env <<<"$environment"
    expect 1 '' "stakari: cannot open the display: $reason"
done <<EOF
DISPLAY=:$unused|$x_reason
WAYLAND_DISPLAY=stakari-nowhere|$wayland_reason; could not connect to display
DISPLAY=:$unused WAYLAND_DISPLAY=stakari-nowhere|$wayland_reason; $x_reason
QT_QPA_PLATFORM=xcb|could not connect to display
EOF
display_env=()

# Without options the game starts on the platform that the arguments or the
# environment name, and runs silently until it is ended (timeout's 124).
expect_start() {  # expect_start ARGS...
    local status=0 how="stakari $* ${display_env[*]}"
    run "$@" || status=$?
    [ "$status" -eq 124 ] || fail "$how ended by itself with status $status: $(cat "$work/err")"
    [ ! -s "$work/err" ] || fail "$how printed: $(cat "$work/err")"
}
expect_start -platform offscreen
display_env=(QT_QPA_PLATFORM=offscreen)
expect_start
display_env=()

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "command line checks passed"
