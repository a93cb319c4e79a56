#!/usr/bin/env bash
# Makes the Debian package with CPack and checks it: every installed file in place under /usr,
# the programs proper in their private folder; its dependencies from dpkg-shlibdeps; no
# maintainer script at all; every program built with Debian's hardening, as hardening-check
# sees it; lintian finding no error and no warning. Then it installs the package into a scratch
# root with dpkg --root, lists what is there, runs the installed report, removes the package
# and finds nothing left, not even the package's name in dpkg's records.
#   check-package.sh BUILD_DIR WORK_DIR PROGRAM_LIBDIR DOLPHIN_ENTRY NEMO_ENTRY
# (PROGRAM_LIBDIR under /usr, the entries under /usr/share, as installed).
set -uo pipefail
build=$1
work=$2
libdir=$3
dolphin_entry=$4
nemo_entry=$5

for tool in cpack dpkg dpkg-deb dpkg-query dpkg-shlibdeps lintian hardening-check; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is missing: install cmake, dpkg-dev, lintian and devscripts (scripts/deps.sh --test does)"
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

programs=(usr/bin/cobbleby usr/bin/cobbleby-report
    "usr/$libdir/cobbleby.so" "usr/$libdir/cobbleby-report.so")
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in "${programs[@]}" \
    usr/share/applications/io.github.cobbleby.Cobbleby.desktop \
    usr/share/metainfo/io.github.cobbleby.Cobbleby.metainfo.xml \
    usr/share/icons/hicolor/48x48/apps/cobbleby.png \
    "usr/share/$dolphin_entry" "usr/share/$nemo_entry" \
    usr/share/man/man1/cobbleby.1.gz usr/share/man/man1/cobbleby-report.1.gz \
    usr/share/doc/cobbleby/copyright; do
    grep -qx "\./$path" <<<"$contents" || fail "the package lacks /$path"
done
grep -v '^\./usr/' <<<"$contents" | grep -q . && fail "the package installs outside /usr"
depends=$(dpkg-deb -f "$deb" Depends)
grep -q 'libqt6widgets6' <<<"$depends" || fail "the dependencies do not come from the programs: $depends"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "the package has no maintainer"

# The control archive holds the control file and the checksums, and no script or trigger: the
# programs proper are private to the package, where the loader's cache never looks.
control=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -v '^$' | sort | tr '\n' ' ')
[ "$control" = "control md5sums " ] || fail "the control archive holds more than control and md5sums: $control"

# hardening-check exits non-zero when a protection it can see is missing; "unknown" (no
# function the fortified C library replaces, no frame large enough for stack-clash probes) is
# no failure. Control-flow protection is marked on a program only when every object linked into
# it carries the mark, and Debian 12's C start files do not, so that item is not asked for.
dpkg-deb -x "$deb" "$work/unpacked"
for program in "${programs[@]}"; do
    if ! hardening-check --nocfprotection "$work/unpacked/$program" >"$work/hardening.log" 2>&1; then
        fail "hardening-check finds /$program unprotected:"
        cat "$work/hardening.log"
    fi
done

# Errors and warnings fail the test; notes are shown for whoever reads the log.
lintian --fail-on error,warning --no-tag-display-limit "$deb" 2>/dev/null ||
    fail "lintian reports errors or warnings"

# Installed with dpkg into a scratch root of its own (the dependencies are this machine's, not
# the root's), run from there, removed: nothing is left but dpkg's own empty records.
root=$work/root
admin=$root/var/lib/dpkg
mkdir -p "$admin/info" "$admin/updates" "$admin/triggers"
touch "$admin/status" "$admin/available"
dpkg_root() {
    dpkg --root="$root" --force-not-root --force-depends --log=/dev/null "$@"
}
records_before=$(find "$root" | sort)
if ! dpkg_root -i "$deb" >"$work/dpkg.log" 2>&1; then
    cat "$work/dpkg.log"
    fail "dpkg --root -i"
fi
listed=$(dpkg-query --admindir="$admin" -L cobbleby 2>&1)
for program in "${programs[@]}"; do
    grep -qx "/$program" <<<"$listed" || fail "dpkg does not list /$program as installed"
    [ -f "$root/$program" ] || fail "/$program is not in the root"
done
mkdir -p "$work/folder with blanks/sub"
printf 12345 >"$work/folder with blanks/sub/five"
output=$("$root/usr/bin/cobbleby-report" "$work/folder with blanks" 2>&1)
grep -qx "sub_files	1" <<<"$output" || fail "the installed cobbleby-report does not run: $output"
if ! dpkg_root -r cobbleby >"$work/dpkg.log" 2>&1; then
    cat "$work/dpkg.log"
    fail "dpkg --root -r"
fi
state=$(dpkg-query --admindir="$admin" -W -f='${db:Status-Abbrev}' cobbleby 2>/dev/null)
[ -z "$state" ] || [ "$state" = "un " ] || fail "after removal dpkg still knows the package: '$state'"
left=$(comm -13 <(echo "$records_before") <(find "$root" | sort) |
    grep -v "^$admin/\(status\|available\|diversions\|statoverride\|lock\|lock-frontend\|info/format\|triggers/.*\|.*-old\)$")
[ -z "$left" ] || fail "left behind after removal: $(head -5 <<<"$left")"

[ $status -eq 0 ] && rm -rf "$work"
exit $status
