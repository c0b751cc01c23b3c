#!/usr/bin/env bash
# Runs the settings file fuzzer for a bounded time on a copy of the seed
# corpus, so that nothing is written into the source tree.
#   fuzz/run.sh BUILD_DIR [SECONDS]
# Exits non-zero when the fuzzer finds a crash or a broken invariant; the
# input that did it is kept and its path printed.
set -euo pipefail

build_dir=${1:?usage: fuzz/run.sh BUILD_DIR [SECONDS]}
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
fuzzer=$(cd "$build_dir" 2>/dev/null && pwd)/fuzz/fuzz_profile || true
if [ ! -d "$build_dir" ] || [ ! -x "$fuzzer" ]; then
    echo "fuzz/run.sh: no fuzzer at $build_dir/fuzz/fuzz_profile (configure with -DSTAKARI_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++)" >&2
    exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/stakari-fuzz.XXXXXX")
cp -R "$here/corpus/profile" "$work/corpus"
mkdir "$work/findings"

status=0
(cd "$work" && "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
    -dict="$here/profile.dict" -artifact_prefix="$work/findings/" -print_final_stats=1 \
    corpus) >"$work/log" 2>&1 || status=$?

if [ "$status" -ne 0 ] || [ -n "$(ls -A "$work/findings")" ]; then
    tail -n 60 "$work/log" >&2
    echo "fuzz/run.sh: fuzz_profile failed (exit $status); inputs and log kept in $work" >&2
    exit 1
fi
grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "$work/log" | sed 's/^/fuzz_profile: /' || true
rm -rf "$work"
echo "fuzz/run.sh: fuzz_profile ran ${seconds}s without a finding"
