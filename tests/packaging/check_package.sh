#!/usr/bin/env bash
# Builds the Debian package from a built tree, unpacks it and checks that a
# desktop finds the game, its menu entry, its metadata and its icons, that
# lintian finds nothing to say, and the installed game's command line.
#   check_package.sh BUILD_DIR [CPACK]
set -euo pipefail

build_dir=$(cd "$1" && pwd)
cpack=${2:-cpack}
app_id=io.github.stakari.Stakari

here=$(cd "$(dirname "$0")" && pwd)
for tool in dpkg-deb dpkg-shlibdeps file desktop-file-validate appstreamcli lintian man; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool not found (see stakari.sh test)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

"$cpack" --config "$build_dir/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; echo "FAIL: cpack" >&2; exit 1; }
debs=("$work"/out/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "FAIL: expected one .deb, got: ${debs[*]}" >&2
    exit 1
fi
deb=${debs[0]}
echo "package: $(basename "$deb")"

# The control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = stakari ] || fail "Package is '$(field Package)'"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)', not games"
depends=$(field Depends)
echo "Depends: $depends"
grep -q 'libqt6widgets6' <<<"$depends" || fail "Depends names no libqt6widgets6"
grep -q 'libqt6gui6' <<<"$depends" || fail "Depends names no libqt6gui6"
grep -q 'libc6' <<<"$depends" || fail "Depends names no libc6"

icon_sizes=(16 22 24 32 48 64 128)
icon_paths=()
for size in "${icon_sizes[@]}"; do icon_paths+=("usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"); done

# Exactly these files, and nothing installed by accident.
root=$work/root
dpkg-deb -x "$deb" "$root"
expected=$(printf '%s\n' \
    usr/games/stakari \
    usr/share/man/man6/stakari.6.gz \
    usr/share/doc/stakari/changelog.Debian.gz \
    usr/share/doc/stakari/README.md.gz \
    usr/share/lintian/overrides/stakari \
    "usr/share/applications/$app_id.desktop" \
    "usr/share/metainfo/$app_id.metainfo.xml" \
    "${icon_paths[@]}" \
    "usr/share/icons/hicolor/scalable/apps/$app_id.svg" \
    usr/share/doc/stakari/copyright | sort)
actual=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort)
if [ "$actual" != "$expected" ]; then
    fail "files in the package differ from the expected ones:"
    diff <(echo "$expected") <(echo "$actual") >&2 || true
fi

# Each file is what its place says it is.
game=$root/usr/games/stakari
[ -x "$game" ] || fail "usr/games/stakari is not executable"
file -b "$game" | grep -q '^ELF.*, stripped' || fail "usr/games/stakari is $(file -b "$game")"
for size in "${icon_sizes[@]}"; do
    icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png
    [ -f "$icon" ] || continue
    file -b "$icon" | grep -q "PNG image data, $size x $size, 8-bit/color RGBA" ||
        fail "$size px icon is $(file -b "$icon")"
done
svg=$root/usr/share/icons/hicolor/scalable/apps/$app_id.svg
[ ! -f "$svg" ] || file -b "$svg" | grep -q 'SVG' || fail "scalable icon is $(file -b "$svg")"

desktop=$root/usr/share/applications/$app_id.desktop
if [ -f "$desktop" ]; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate"
    exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
    # Debian's sessions have /usr/games on their PATH.
    [ -x "$root/usr/games/$exec_name" ] || fail "Exec=$exec_name is not in usr/games"
    grep -qx "Icon=$app_id" "$desktop" || fail "the desktop entry's icon is not $app_id"
fi
# Checks the metainfo together with the desktop entry and icons it refers to,
# and on its own with every pedantic check: no warning or error.
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree"
metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
appstreamcli validate --pedantic --no-net "$metainfo" >"$work/metainfo.log" 2>&1 ||
    fail "appstreamcli validate --pedantic: $(cat "$work/metainfo.log")"
! grep -E '^[EW]:' "$work/metainfo.log" || fail "appstreamcli validate --pedantic warns"
# What a software centre shows besides the description: the input the game
# takes, the release's notes, a screenshot and where to report bugs.
in_metainfo() { tr -d '\n' <"$metainfo" | grep -Eq "$1" || fail "the metainfo has no $2"; }
in_metainfo '<supports>[^/]*<control>keyboard</control>[^/]*<control>pointing</control>' \
    "<supports> with keyboard and pointing"
in_metainfo '<release version="[^"]*" date="[^"]*">[[:space:]]*<description>[[:space:]]*<p>' "release notes"
in_metainfo '<screenshot type="default">.*<image type="source"[^>]*>https://[^<]*</image>' "screenshot"
in_metainfo '<url type="bugtracker">https://[^<]*</url>' "bug tracker"

# The developer and the addresses are set once, when configuring: the
# maintainer and home page of the control fields are the metadata's, the
# copyright's and the changelog's.
maintainer=$(field Maintainer)
homepage=$(field Homepage)
metainfo_value() { sed -n "s|.*<$1>\(.*\)</${1%% *}>.*|\1|p" "$metainfo"; }
[ "$(metainfo_value developer_name) <$(metainfo_value update_contact)>" = "$maintainer" ] ||
    fail "the metainfo's developer and contact are not the Maintainer, $maintainer"
[ "$(metainfo_value 'url type="homepage"')" = "$homepage" ] ||
    fail "the metainfo's home page is not the Homepage, $homepage"

# The documents: the copyright file in Debian's machine-readable format
# (lintian checks its paragraphs), the changelog, and the player's guide.
copyright=$root/usr/share/doc/stakari/copyright
[ "$(head -n 1 "$copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
    fail "copyright is not in the machine-readable format: $(head -n 1 "$copyright")"
grep -qx "Upstream-Contact: $maintainer" "$copyright" || fail "copyright's Upstream-Contact is not $maintainer"
grep -qx "Source: $homepage" "$copyright" || fail "copyright's Source is not $homepage"
changelog=$(gzip -dc "$root/usr/share/doc/stakari/changelog.Debian.gz")
grep -q "^ -- $maintainer  " <<<"$changelog" || fail "the changelog's entry is not signed by $maintainer"
tr -s ' \n' ' ' <<<"$changelog" | grep -q "ten picture modes" ||
    fail "the changelog does not speak of the ten picture modes"
guide=$(gzip -dc "$root/usr/share/doc/stakari/README.md.gz")
for part in '## How to play' '## The settings file' '| Игра | Game |' '| Опции | Options |' '| Хэлп! | Help |'; do
    grep -qF "$part" <<<"$guide" || fail "the player's guide has no '$part'"
done
! grep -q 'stakari\.sh\|cmake' <<<"$guide" || fail "the player's guide speaks of building the game"

# The changelog's latest entry is this package's version.
version=$(field Version)
changelog_version=$(gzip -dc "$root/usr/share/doc/stakari/changelog.Debian.gz" | sed -n '1s/^stakari (\([^)]*\)).*/\1/p')
[ "$changelog_version" = "$version" ] || fail "changelog.Debian names $changelog_version, the package is $version"
manual=$root/usr/share/man/man6/stakari.6.gz
manual_version=$(gzip -dc "$manual" | sed -n '1s/^\.TH .*"Stakari \([^"]*\)".*/\1/p')
[ "$manual_version" = "${version%-*}" ] || fail "the manual page is of version '$manual_version'"
MANWIDTH=80 man -l "$manual" 2>"$work/man.err" | grep -q '^NAME' || fail "man -l does not show the manual page"
[ ! -s "$work/man.err" ] || fail "man -l: $(cat "$work/man.err")"

# Every lintian tag fails, informational ones included; the package's own
# overrides say why each overridden tag does not apply.
if ! lintian --info --display-info --fail-on error,warning,info "$deb" >"$work/lintian.log" 2>&1; then
    cat "$work/lintian.log" >&2
    fail "lintian"
fi

# The installed game answers its command line like the built one.
bash "$here/command_line.sh" "$game" "${version%-*}" || fail "the installed game's command line"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "package checks passed"
