#!/usr/bin/env bash
# Stakari's one set-up script, for a fresh Debian 12 machine:
#   ./stakari.sh play    install what is missing, build, start the game
#   ./stakari.sh test    install what is missing, build, run the whole test suite
# Packages are installed with apt-get, which needs root.
set -euo pipefail
cd "$(dirname "$0")"

build_packages=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev)
play_packages=(fonts-dejavu-core)
test_packages=(libgtest-dev libgmock-dev googletest libbenchmark-dev clang libclang-rt-14-dev
               xvfb xauth xdotool libx11-dev imagemagick x11-utils fonts-dejavu-core
               desktop-file-utils appstream dpkg-dev file python3)

ensure_packages() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "stakari.sh: these Debian packages are missing: ${missing[*]}" >&2
        echo "stakari.sh: run this script as root (sudo $0 $*), or install them with:" >&2
        echo "    sudo apt-get install ${missing[*]}" >&2
        exit 1
    fi
    echo "stakari.sh: installing ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

jobs=$(nproc 2>/dev/null || echo 2)

build() {  # build DIR [cmake options...]
    local dir=$1; shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" --parallel "$jobs"
}

run_tests() {  # run_tests DIR
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$1" --output-on-failure --parallel "$jobs" --timeout 600
}

case "${1:-}" in
    play)
        ensure_packages "${build_packages[@]}" "${play_packages[@]}"
        build build -DSTAKARI_BUILD_TESTS=OFF
        exec ./build/app/stakari
        ;;
    test)
        ensure_packages "${build_packages[@]}" "${test_packages[@]}"
        build build
        run_tests build
        echo "stakari.sh: the suite again in an ASan+UBSan build"
        build build-sanitize -DSTAKARI_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
        ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp \
            UBSAN_OPTIONS=print_stacktrace=1 run_tests build-sanitize
        echo "stakari.sh: fuzzing the settings file reader and writer"
        build build-fuzz -DSTAKARI_FUZZ=ON -DSTAKARI_BUILD_UI=OFF -DSTAKARI_BUILD_TESTS=OFF \
            -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
        ./fuzz/run.sh build-fuzz
        ;;
    *)
        echo "usage: $0 play|test" >&2
        exit 2
        ;;
esac
