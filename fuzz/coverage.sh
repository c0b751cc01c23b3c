#!/usr/bin/env bash
# How much of settings/ the fuzzers reach, by clang's source-based coverage:
# builds the fuzzers instrumented in BUILD_DIR, runs them through fuzz/run.sh
# (SECONDS each; 0, the default, runs the kept corpus once) and prints
# llvm-cov's table of lines, functions and branches per file of settings/.
# The profile stays in BUILD_DIR/coverage.profdata, for llvm-cov-14 show.
#   fuzz/coverage.sh BUILD_DIR [SECONDS]
# Packages: clang, llvm-14 (llvm-profdata-14, llvm-cov-14). Run it as an
# ordinary user: root is not stopped by permissions, so fewer refusals happen.
set -euo pipefail

build_dir=${1:?usage: fuzz/coverage.sh BUILD_DIR [SECONDS]}
seconds=${2:-0}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
coverage_flags="-fprofile-instr-generate -fcoverage-mapping"

cmake -S "$source_dir" -B "$build_dir" -DSTAKARI_FUZZ=ON -DSTAKARI_BUILD_UI=OFF -DSTAKARI_BUILD_TESTS=OFF \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="$coverage_flags" -DCMAKE_EXE_LINKER_FLAGS="$coverage_flags" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc 2>/dev/null || echo 2)" >/dev/null

profiles=$(mktemp -d "${TMPDIR:-/tmp}/stakari-coverage.XXXXXX")
trap 'rm -rf "$profiles"' EXIT
LLVM_PROFILE_FILE="$profiles/%p-%m.profraw" "$source_dir/fuzz/run.sh" "$build_dir" "$seconds" >&2
llvm-profdata-14 merge -sparse -o "$build_dir/coverage.profdata" "$profiles"/*.profraw

objects=()
for fuzzer in "$build_dir"/fuzz/fuzz_*; do
    [ -x "$fuzzer" ] && [ -f "$fuzzer" ] && objects+=(-object "$fuzzer")
done
llvm-cov-14 report -instr-profile="$build_dir/coverage.profdata" -show-region-summary=false \
    "${objects[@]:1}" "$source_dir/settings/"
