#!/usr/bin/env bash
# Configures a fresh tree with a distributor's own developer and addresses
# and checks that every place that shows them takes them: the About window's
# build header, the package's control fields, its copyright and changelog,
# and the AppStream metadata, with no placeholder left.
#   configured_values.sh SOURCE_DIR [CMAKE]
set -euo pipefail

source_dir=$1
cmake=${2:-cmake}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

"$cmake" -S "$source_dir" -B "$work/build" -DSTAKARI_BUILD_TESTS=OFF \
    -DSTAKARI_DEVELOPER="Jane Doe" -DSTAKARI_DEVELOPER_ID=org.example.jane \
    -DSTAKARI_CONTACT_EMAIL=jane@example.com -DSTAKARI_HOMEPAGE=https://example.com/stakari \
    -DSTAKARI_BUGTRACKER=https://example.com/stakari/issues \
    -DSTAKARI_SCREENSHOT=https://example.com/stakari/shot.png >"$work/cmake.log" 2>&1 ||
    { cat "$work/cmake.log" >&2; echo "FAIL: cmake" >&2; exit 1; }

build=$work/build
about=$build/ui/include/ui/build_info.hpp
metainfo=$build/packaging/io.github.stakari.Stakari.metainfo.xml
# Each file with the lines it must hold.
while IFS='|' read -r file line; do
    grep -qF -- "$line" "$build/$file" || fail "$file has no '$line'"
done <<'LINES'
ui/include/ui/build_info.hpp|kAboutMail[] = "jane@example.com"
ui/include/ui/build_info.hpp|kAboutWeb[] = "example.com/stakari"
CPackConfig.cmake|set(CPACK_PACKAGE_CONTACT "Jane Doe <jane@example.com>")
CPackConfig.cmake|set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://example.com/stakari")
packaging/copyright|Upstream-Contact: Jane Doe <jane@example.com>
packaging/copyright|Source: https://example.com/stakari
packaging/changelog.Debian| -- Jane Doe <jane@example.com>  
packaging/io.github.stakari.Stakari.metainfo.xml|<developer id="org.example.jane">
packaging/io.github.stakari.Stakari.metainfo.xml|<name>Jane Doe</name>
packaging/io.github.stakari.Stakari.metainfo.xml|<developer_name>Jane Doe</developer_name>
packaging/io.github.stakari.Stakari.metainfo.xml|<update_contact>jane@example.com</update_contact>
packaging/io.github.stakari.Stakari.metainfo.xml|<url type="homepage">https://example.com/stakari</url>
packaging/io.github.stakari.Stakari.metainfo.xml|<url type="bugtracker">https://example.com/stakari/issues</url>
packaging/io.github.stakari.Stakari.metainfo.xml|>https://example.com/stakari/shot.png</image>
LINES
for file in "$about" "$metainfo" "$build/packaging/copyright" "$build/packaging/changelog.Debian" \
    "$build/CPackConfig.cmake"; do
    ! grep -n 'example\.org' "$file" >&2 || fail "$(basename "$file") keeps a placeholder"
done

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "configured values checks passed"
