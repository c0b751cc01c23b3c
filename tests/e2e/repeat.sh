#!/usr/bin/env bash
# Runs the end-to-end tests again and again as ./stakari.sh test runs them,
# and prints how often each test failed, in each of three settings:
#   parallel  as the suite's stage: all at once, one job a CPU;
#   two-cpus  on two CPUs (taskset) with two jobs;
#   fonts     with the second default font and a long TMPDIR, as the
#             second font stage runs them (its folders made by a test run).
# Started by root, it runs them as the test user, as stakari.sh does.
# Usage: tests/e2e/repeat.sh BUILD-DIR [RUNS-PARALLEL [RUNS-TWO-CPUS [RUNS-FONTS]]]
# (20, 10 and 10 runs by default). Each failure's output is kept in
# BUILD-DIR/repeat/SETTING-RUN.log.
set -euo pipefail

build=$(realpath "$1")
declare -A runs=([parallel]=${2:-20} [two-cpus]=${3:-10} [fonts]=${4:-10}) failed=()
test_user=stakari-test
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$build/repeat"

as_user=()
if [ "$(id -u)" -eq 0 ]; then
    chown -R "$test_user:" "$build"
    as_user=(setpriv --reuid="$(id -u "$test_user")" --regid="$(id -g "$test_user")" --init-groups --
        env -u XDG_RUNTIME_DIR -u DBUS_SESSION_BUS_ADDRESS HOME="$(getent passwd "$test_user" | cut -d: -f6)")
fi

# The second font stage's setting, as ./stakari.sh test leaves it in build-fonts.
fonts_env() {
    local config=$source_dir/build-fonts/fonts.conf tmp=$source_dir/build-fonts/tmp
    [ -f "$config" ] || { echo "repeat.sh: no $config: run ./stakari.sh test once first" >&2; exit 1; }
    while [ ${#tmp} -lt 150 ]; do tmp+=-long; done
    mkdir -p "$tmp"
    [ -z "${as_user[*]}" ] || chown "$test_user:" "$tmp"
    echo "FONTCONFIG_FILE=$config" "TMPDIR=$tmp"
}

# run SETTING N: one run of the e2e label; each failed test is counted.
run() {
    local setting=$1 n=$2 command=(ctest --test-dir "$build" -L e2e --timeout 600 --output-on-failure)
    local log=$build/repeat/$setting-$n.log
    case $setting in
    parallel) command=(env "${command[@]}" --parallel "$(nproc)") ;;
    two-cpus) command=(taskset --cpu-list 0-1 env "${command[@]}" --parallel 2) ;;
    fonts) read -ra extra <<<"$(fonts_env)"; command=(env "${extra[@]}" "${command[@]}" --parallel "$(nproc)") ;;
    esac
    if "${as_user[@]}" env QT_QPA_PLATFORM=offscreen "${command[@]}" >"$log" 2>&1; then
        rm "$log"
    fi
    local name
    while read -r name; do
        failed[$setting:$name]=$((${failed[$setting:$name]:-0} + 1))
    done < <(sed -n 's/^[[:space:]]*[0-9]* - \(e2e\.[a-z_]*\) (.*)$/\1/p' "$log" 2>/dev/null)
    # A run that skipped a test has not passed it.
    if grep -q 'Not Run\|Skipped' "$log" 2>/dev/null; then failed[$setting:skipped]=$((${failed[$setting:skipped]:-0} + 1)); fi
    return 0
}

for setting in parallel two-cpus fonts; do
    for ((n = 1; n <= runs[$setting]; n++)); do
        echo "repeat.sh: $setting, run $n of ${runs[$setting]}" >&2
        run "$setting" "$n"
    done
done

# The table: a test a line, its failures in each setting out of its runs.
tests=$(ctest --test-dir "$build" -N -L e2e | sed -n 's/^ *Test *#[0-9]*: //p')
printf '| test | parallel | two CPUs, two jobs | second font, long TMPDIR |\n|---|---|---|---|\n'
for name in $tests; do
    printf '| %s | %d/%d | %d/%d | %d/%d |\n' "$name" \
        "${failed[parallel:$name]:-0}" "${runs[parallel]}" "${failed[two-cpus:$name]:-0}" "${runs[two-cpus]}" \
        "${failed[fonts:$name]:-0}" "${runs[fonts]}"
done
