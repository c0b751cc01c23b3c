#!/usr/bin/env bash
# Stakari's one set-up script, for a fresh Debian 12 machine:
#   ./stakari.sh play    install what is missing, build, start the game
#   ./stakari.sh test    install what is missing, build, run the whole test suite
# Packages are installed with apt-get, which needs root. The builds and the
# tests then run as an ordinary user: under sudo the one who called it; a test
# run started by root itself uses the user stakari-test, because root may
# write read-only files and the suite checks that the game does not.
set -euo pipefail
cd "$(dirname "$0")"
command=${1:-}

build_packages=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev
                libcanberra-dev)
play_packages=(fonts-dejavu-core libcanberra-pulse sound-theme-freedesktop qt6-wayland)
test_packages=(libgtest-dev libgmock-dev googletest libbenchmark-dev clang libclang-rt-14-dev
               xvfb xauth xdotool libx11-dev imagemagick x11-utils fonts-dejavu-core
               desktop-file-utils appstream dpkg-dev file python3 lintian man-db
               clang-format clang-tidy shellcheck
               openbox weston libweston-10-dev dbus at-spi2-core python3-pyatspi
               pulseaudio pulseaudio-utils adwaita-qt6 qt6-gtk-platformtheme)
test_user=stakari-test

ensure_packages() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "stakari.sh: these Debian packages are missing: ${missing[*]}" >&2
        echo "stakari.sh: run this script as root (sudo $0 $command), or install them with:" >&2
        echo "    sudo apt-get install ${missing[*]}" >&2
        exit 1
    fi
    echo "stakari.sh: installing ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# The user who builds: the one who called sudo, else (for a test run) the
# test user, made when missing; none when root plays.
builder() {
    if [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
        echo "$SUDO_USER"
    elif [ "$command" = test ]; then
        id -u "$test_user" >/dev/null 2>&1 ||
            useradd --system --user-group --create-home --home-dir "/var/lib/$test_user" \
                --shell /usr/sbin/nologin "$test_user"
        echo "$test_user"
    fi
}

# Runs this command again as USER, in build folders USER owns, with USER's
# home and (when there is one) runtime folder instead of root's.
rerun_as() {  # rerun_as USER BUILD_DIR...
    local user=$1 uid gid home
    shift
    uid=$(id -u "$user")
    gid=$(id -g "$user")
    home=$(getent passwd "$user" | cut -d: -f6)
    local as_user=(setpriv --reuid="$uid" --regid="$gid" --init-groups --)
    if ! "${as_user[@]}" test -r "$PWD/CMakeLists.txt"; then
        # A checkout in root's own home: the user works on a copy of it.
        local copy
        copy="$home/checkout"
        echo "stakari.sh: $user cannot read $PWD; working on a copy in $copy"
        rm -rf "$copy"
        mkdir -p "$copy"
        tar -c --exclude='./build*' -f - . | tar -x -f - -C "$copy"
        chown -R "$uid:$gid" "$copy"
        cd "$copy"
    fi
    mkdir -p "$@"
    chown -R "$uid:$gid" "$@"
    local runtime=()
    [ -d "/run/user/$uid" ] && runtime=(XDG_RUNTIME_DIR="/run/user/$uid")
    echo "stakari.sh: building and running as $user"
    exec env -u XDG_RUNTIME_DIR -u DBUS_SESSION_BUS_ADDRESS HOME="$home" USER="$user" LOGNAME="$user" \
        "${runtime[@]}" "${as_user[@]}" "$PWD/stakari.sh" "$command"
}

jobs=${STAKARI_JOBS:-$(nproc 2>/dev/null || echo 2)}
werror=OFF  # the test builds turn warnings into errors

# Each command passes every option it relies on, so that a folder configured
# otherwise before still builds what the command promises.
build() {  # build DIR [cmake options...]
    local dir=$1; shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTAKARI_WERROR="$werror" "$@" >/dev/null
    cmake --build "$dir" --parallel "$jobs"
}

run_tests() {  # run_tests DIR
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$1" --output-on-failure --no-tests=error \
        --parallel "$jobs" --timeout 600
}

case "$command" in
    play)
        ensure_packages "${build_packages[@]}" "${play_packages[@]}"
        if [ "$(id -u)" -eq 0 ]; then
            user=$(builder)
            [ -z "$user" ] || rerun_as "$user" build-play
        fi
        build build-play -DSTAKARI_BUILD_UI=ON -DSTAKARI_BUILD_TESTS=OFF
        exec ./build-play/app/stakari
        ;;
    test)
        # The suite plays the game as a player would, beep and Wayland included.
        ensure_packages "${build_packages[@]}" "${play_packages[@]}" "${test_packages[@]}"
        if [ "$(id -u)" -eq 0 ]; then
            # Where an ordinary user's X server puts its socket; made at boot
            # on a desktop, missing in a fresh container.
            install -d -m 1777 /tmp/.X11-unix
            user=$(builder)
            rerun_as "$user" build build-sanitize build-fuzz
        fi
        werror=ON
        build build -DSTAKARI_BUILD_UI=ON -DSTAKARI_BUILD_TESTS=ON -DSTAKARI_SANITIZE=OFF -DSTAKARI_HARDENING=ON
        run_tests build
        echo "stakari.sh: the suite again in an ASan+UBSan build"
        build build-sanitize -DSTAKARI_BUILD_UI=ON -DSTAKARI_BUILD_TESTS=ON -DSTAKARI_SANITIZE=ON \
            -DCMAKE_BUILD_TYPE=Debug
        ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0 \
            UBSAN_OPTIONS=print_stacktrace=1 run_tests build-sanitize
        echo "stakari.sh: fuzzing the settings file reader and writer"
        build build-fuzz -DSTAKARI_FUZZ=ON -DSTAKARI_BUILD_UI=OFF -DSTAKARI_BUILD_TESTS=OFF \
            -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
        ./fuzz/run.sh build-fuzz
        echo "stakari.sh: lint: the format check, clang-tidy and shellcheck"
        tests/lint.sh build
        ;;
    *)
        echo "usage: $0 play|test" >&2
        exit 2
        ;;
esac
