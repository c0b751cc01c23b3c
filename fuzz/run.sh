#!/usr/bin/env bash
# Runs every fuzzer of a build (fuzz/fuzz_NAME) for a bounded time, each
# starting from its kept corpus (fuzz/corpus/NAME, with fuzz/NAME.dict when
# there is one) copied aside, so that nothing is written into the source tree.
#   fuzz/run.sh BUILD_DIR [SECONDS]
# SECONDS is per fuzzer (20 by default); 0 runs each kept corpus once and
# stops (fuzz/coverage.sh measures that way). Exits non-zero when a fuzzer
# finds a crash or a broken invariant; the input that did it is kept and its
# path printed.
set -euo pipefail

build_dir=${1:?usage: fuzz/run.sh BUILD_DIR [SECONDS]}
seconds=${2:-20}
here=$(cd "$(dirname "$0")" && pwd)
fuzzers=()
if [ -d "$build_dir/fuzz" ]; then
    for fuzzer in "$(cd "$build_dir/fuzz" && pwd)"/fuzz_*; do
        [ -x "$fuzzer" ] && [ -f "$fuzzer" ] && fuzzers+=("$fuzzer")
    done
fi
if [ ${#fuzzers[@]} -eq 0 ]; then
    echo "fuzz/run.sh: no fuzzer in $build_dir/fuzz (configure with -DSTAKARI_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++)" >&2
    exit 2
fi
if [ "$seconds" -eq 0 ]; then limit=(-runs=0); else limit=(-max_total_time="$seconds"); fi

work=$(mktemp -d "${TMPDIR:-/tmp}/stakari-fuzz.XXXXXX")
failed=0
for fuzzer in "${fuzzers[@]}"; do
    name=${fuzzer##*/fuzz_}
    mkdir "$work/$name" "$work/$name/findings"
    cp -R "$here/corpus/$name" "$work/$name/corpus"
    options=("${limit[@]}" -timeout=10 -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1
             -artifact_prefix="$work/$name/findings/")
    [ ! -f "$here/$name.dict" ] || options+=(-dict="$here/$name.dict")
    # A fuzzer that writes files writes them here: in memory where there is room.
    scratch=$(mktemp -d "$( [ -w /dev/shm ] && echo /dev/shm || echo "$work")/stakari-fuzz-scratch.XXXXXX")
    status=0
    (cd "$work/$name" && TMPDIR=$scratch "$fuzzer" "${options[@]}" corpus) >"$work/$name/log" 2>&1 || status=$?
    rm -rf "$scratch"
    if [ "$status" -ne 0 ] || [ -n "$(ls -A "$work/$name/findings")" ]; then
        tail -n 60 "$work/$name/log" >&2
        echo "fuzz/run.sh: fuzz_$name failed (exit $status); inputs and log kept in $work/$name" >&2
        failed=1
        continue
    fi
    grep -E '^stat::number_of_executed_units' "$work/$name/log" | sed "s/^/fuzz_$name: /" || true
    rm -rf "${work:?}/$name"
done
[ "$failed" -eq 0 ] || exit 1
rm -rf "$work"
echo "fuzz/run.sh: ${#fuzzers[@]} fuzzers ran ${seconds}s each without a finding"
