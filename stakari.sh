#!/usr/bin/env bash
# Stakari's one set-up script, for a fresh Debian 12 machine:
#   ./stakari.sh play    install what is missing, build, start the game
#   ./stakari.sh test    install what is missing, build, run the whole test suite
# Packages are installed with apt-get, which needs root. The builds and the
# tests then run as an ordinary user: under sudo the one who called it; a test
# run started by root itself uses the user stakari-test, because root may
# write read-only files and the suite checks that the game does not.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")"
command=${1:-}

build_packages=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev
                libcanberra-dev libglib2.0-dev qt6-base-private-dev libwayland-dev)
play_packages=(fonts-dejavu-core libcanberra-pulse sound-theme-freedesktop qt6-wayland)
test_packages=(libgtest-dev libgmock-dev googletest libbenchmark-dev clang libclang-rt-14-dev
               xvfb xauth xdotool libx11-dev imagemagick x11-utils fonts-dejavu-core
               desktop-file-utils appstream dpkg-dev file python3 lintian man-db
               clang-format clang-tidy shellcheck
               openbox weston libweston-10-dev dbus at-spi2-core python3-pyatspi orca speech-dispatcher
               pulseaudio pulseaudio-utils fontconfig adwaita-qt6 qt6-gtk-platformtheme
               sway grim libxkbcommon-dev kwin-wayland kwin-style-breeze mutter python3-gi
               gsettings-desktop-schemas speech-dispatcher-espeak-ng)
# The end-to-end tests run again with this font set's sans-serif as the
# default. It is fetched into a build folder and used through a private
# fontconfig file, not installed: installed, it would become the default of
# every program on the machine.
second_font_package=fonts-noto-core second_font_family="Noto Sans"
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
    apt_get update -qq
    apt_get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Another install may hold dpkg's lock for a while: wait for it.
apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 "$@"; }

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

# A test that could not run here (ctest's skip status) fails the run too:
# the test run is set up so that every test can.
run_tests() {  # run_tests DIR [ctest options...]
    local dir=$1; shift
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$dir" --output-on-failure --no-tests=error \
        --parallel "$jobs" --timeout 600 "$@" | tee "$dir/ctest-run.log"
    ! grep -E '^[[:space:]]*[0-9]+ - .* \((Skipped|Not Run)\)$' "$dir/ctest-run.log" ||
        { echo "stakari.sh: the tests above were skipped" >&2; return 1; }
}

# The suite under the sanitizers, and the fuzz run, each in a build of its own.
sanitizer_suite() {
    build build-sanitize -DSTAKARI_BUILD_UI=ON -DSTAKARI_BUILD_TESTS=ON -DSTAKARI_SANITIZE=ON \
        -DCMAKE_BUILD_TYPE=Debug
    ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0 \
        UBSAN_OPTIONS=print_stacktrace=1 run_tests build-sanitize
}

fuzz_run() {
    build build-fuzz -DSTAKARI_FUZZ=ON -DSTAKARI_BUILD_UI=OFF -DSTAKARI_BUILD_TESTS=OFF \
        -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
    ./fuzz/run.sh build-fuzz
}

# A packager's build: CMake's default generator (Make on Linux), without the
# tests, then installed and packaged as the packaging test checks it.
default_generator_build() {
    cmake -S . -B build-default -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTAKARI_WERROR="$werror" \
        -DSTAKARI_BUILD_UI=ON -DSTAKARI_BUILD_TESTS=OFF >/dev/null
    cmake --build build-default --parallel "$jobs" >build-default/build.log ||
        { cat build-default/build.log; return 1; }
    tests/packaging/check_package.sh build-default
}

# The end-to-end tests again with another default font (tests/second_font.sh),
# in a temporary folder whose path is 150 characters long, as a user's may
# be: the sessions' sockets must not be made in it.
second_font_e2e() {
    local config tmp=$PWD/build-fonts/tmp
    config=$(tests/second_font.sh build-fonts "$second_font_package" "$second_font_family")
    while [ ${#tmp} -lt 150 ]; do tmp+=-long; done
    mkdir -p "$tmp"
    FONTCONFIG_FILE=$config TMPDIR=$tmp run_tests build -L e2e
}

# stage NAME COMMAND...: one stage of the test run, which stops at its first
# failing command; a failed stage is reported and the run goes on.
passed_stages=()
failed_stages=()
stage() {
    local name=$1 status
    shift
    echo "stakari.sh: $name"
    set +e
    (set -e; "$@")
    status=$?
    set -e
    if [ "$status" -eq 0 ]; then
        passed_stages+=("$name")
    else
        echo "stakari.sh: $name: FAILED" >&2
        failed_stages+=("$name")
    fi
}

# Every stage's outcome, the failed ones named; fails when one did.
report_stages() {
    local name
    for name in "${failed_stages[@]}"; do echo "stakari.sh: FAILED: $name"; done
    echo "stages: ${#passed_stages[@]} passed, ${#failed_stages[@]} failed"
    [ ${#failed_stages[@]} -eq 0 ]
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
            # The second font set is fetched by name from the package lists.
            apt-cache show "$second_font_package" >/dev/null 2>&1 || apt_get update -qq
            user=$(builder)
            rerun_as "$user" build build-sanitize build-fuzz build-default build-fonts
        fi
        werror=ON
        # The suite's own run comes last, so that its summary closes the output.
        # The benchmarks are built too, though not run, so that they never fall behind the code.
        stage "the build" build build -DSTAKARI_BUILD_UI=ON -DSTAKARI_BUILD_TESTS=ON -DSTAKARI_SANITIZE=OFF \
            -DSTAKARI_HARDENING=ON -DSTAKARI_BUILD_BENCH=ON
        stage "the default generator's build, installed and packaged" default_generator_build
        stage "the suite in an ASan+UBSan build" sanitizer_suite
        stage "fuzzing the settings file reader and writer" fuzz_run
        stage "lint: the format check, clang-tidy and shellcheck" tests/lint.sh build
        stage "the end-to-end tests with a second default font and a long TMPDIR" second_font_e2e
        stage "the suite" run_tests build
        report_stages
        ;;
    *)
        echo "usage: $0 play|test" >&2
        exit 2
        ;;
esac
