#!/usr/bin/env bash
# A fontconfig file for a run of the tests under another default font: it
# keeps the machine's fonts and makes another common sans-serif the default.
# The font set PACKAGE is fetched into DIR once and used from there, not
# installed. Where FAMILY is the machine's own default already, DejaVu Sans (a
# test package) is made the default instead. Prints the file's path.
#
# Usage: tests/second_font.sh DIR PACKAGE FAMILY
set -euo pipefail

[ $# -eq 3 ] || { echo "usage: tests/second_font.sh DIR PACKAGE FAMILY" >&2; exit 2; }
mkdir -p "$1"
dir=$(cd "$1" && pwd) package=$2 family=$3 fonts=

if [ "$(fc-match -f '%{family[0]}' sans-serif)" = "$family" ]; then
    family="DejaVu Sans"
else
    fonts=$dir/$package
    if [ ! -d "$fonts/usr/share/fonts" ]; then
        rm -rf "$fonts" "$dir"/*.deb
        mkdir -p "$fonts"
        if ! (cd "$dir" && apt-get download "$package" >/dev/null &&
            dpkg-deb -x "$package"_*.deb "$fonts" && rm ./*.deb); then
            echo "second_font.sh: could not fetch $package" >&2
            rm -rf "$fonts"
            exit 1
        fi
    fi
fi
mkdir -p "$dir/cache"
# The cache first: fontconfig writes into the first folder it may.
cat >"$dir/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <cachedir>$dir/cache</cachedir>
  <include>/etc/fonts/fonts.conf</include>
  ${fonts:+<dir>$fonts/usr/share/fonts</dir>}
  <alias binding="strong">
    <family>sans-serif</family>
    <prefer><family>$family</family></prefer>
  </alias>
</fontconfig>
EOF
FONTCONFIG_FILE=$dir/fonts.conf fc-cache "${fonts:-$dir/cache}" >&2
got=$(FONTCONFIG_FILE=$dir/fonts.conf fc-match -f '%{family[0]}' sans-serif)
[ "$got" = "$family" ] || { echo "second_font.sh: the default sans-serif is $got, not $family" >&2; exit 1; }
echo "second_font.sh: the end-to-end tests with $family as the default sans-serif" >&2
echo "$dir/fonts.conf"
