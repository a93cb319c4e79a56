#!/usr/bin/env bash
# Makes the Debian package with CPack and checks it: every installed file in place under /usr,
# its dependencies from dpkg-shlibdeps, and lintian finding no error.
#   check-package.sh BUILD_DIR WORK_DIR
set -uo pipefail
build=$1
work=$2

for tool in cpack dpkg-deb dpkg-shlibdeps lintian; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is missing: install cmake, dpkg-dev and lintian (scripts/deps.sh --test does)"
        exit 1
    fi
done
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
if ! (cd "$build" && cpack -G DEB -B "$work") >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    echo "FAIL: cpack -G DEB"
    exit 1
fi
deb=$(ls "$work"/*.deb)
status=0
fail() {
    echo "FAIL: $*"
    status=1
}

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in usr/bin/cobbleby usr/bin/cobbleby-report \
    usr/lib/cobbleby/cobbleby.so usr/lib/cobbleby/cobbleby-report.so \
    usr/share/applications/io.github.cobbleby.Cobbleby.desktop \
    usr/share/metainfo/io.github.cobbleby.Cobbleby.metainfo.xml \
    usr/share/icons/hicolor/48x48/apps/cobbleby.png \
    usr/share/man/man1/cobbleby.1.gz usr/share/man/man1/cobbleby-report.1.gz \
    usr/share/doc/cobbleby/copyright; do
    grep -qx "\./$path" <<<"$contents" || fail "the package lacks /$path"
done
grep -v '^\./usr/' <<<"$contents" | grep -q . && fail "the package installs outside /usr"
depends=$(dpkg-deb -f "$deb" Depends)
grep -q 'libqt6widgets6' <<<"$depends" || fail "the dependencies do not come from the programs: $depends"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "the package has no maintainer"

# Errors fail the test; warnings and notes are shown for whoever reads the log.
lintian --fail-on error --no-tag-display-limit "$deb" 2>/dev/null || fail "lintian reports errors"

[ $status -eq 0 ] && rm -rf "$work"
exit $status
