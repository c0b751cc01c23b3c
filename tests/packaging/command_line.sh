#!/usr/bin/env bash
# The command line as packagers and scripts use it: --help, --version, a bad
# option or argument, Qt's own options, and a plain start.
#   command_line.sh STAKARI_BINARY VERSION
set -euo pipefail

game=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 0700 "$work/runtime"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Runs the game with a private home and no display at all, so that only what
# the arguments ask for can make it work.
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u WinDir HOME="$work/home" \
        XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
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

# Without options the game starts and runs until it is ended (timeout's 124).
status=0
run -platform offscreen || status=$?
[ "$status" -eq 124 ] || fail "stakari -platform offscreen ended by itself with status $status: $(cat "$work/err")"
[ ! -s "$work/err" ] || fail "the game's start printed: $(cat "$work/err")"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "command line checks passed"
