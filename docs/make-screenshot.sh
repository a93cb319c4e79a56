#!/usr/bin/env bash
# Regenerates docs/screenshot.png, the README's picture of the summary window: runs the real
# cobbleby on a small made-up folder under a private Xvfb with openbox, waits until the scan is
# done, and saves the window with its frame.
#
#   docs/make-screenshot.sh [PROGRAM]
#
# Without PROGRAM it builds build/release first. Needs what `scripts/deps.sh --test` installs.
set -uo pipefail

docs=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$docs")
if [ $# -ge 1 ]; then
    program=$(realpath "$1") || exit 1
else
    cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null &&
        cmake --build "$root/build/release" --target cobbleby || exit 1
    program="$root/build/release/app/cobbleby"
fi
[ -x "$program" ] || {
    echo "make-screenshot: $program is not a program" >&2
    exit 1
}

export XS_LOG_PREFIX=make-screenshot
# shellcheck source-path=SCRIPTDIR/../tests/e2e
. "$root/tests/e2e/xsession.sh"
trap 'xs_stop' EXIT
xs_start || exit 1

# A folder as a person might keep one: a few files of its own and three subfolders, one with a
# folder inside. Sizes only: the program reads listings, never the files.
tree="$XS_TMP/Projects"
mkdir -p "$tree/website/images" "$tree/letters" "$tree/archive" || exit 1
sized() { truncate -s "$2" "$tree/$1"; }
sized plan.txt 1800
sized budget.ods 18500
sized schedule.pdf 96000
sized website/index.html 4200
sized website/style.css 2100
sized website/images/logo.png 31000
sized website/images/team.jpg 254000
sized letters/bank.txt 2300
sized letters/landlord.txt 3100
sized archive/2024.tar 1520000

# Started from the folder's parent with a relative path, so that the caption and the name read
# "Projects" rather than a temporary path.
cd "$XS_TMP" && xs_run "$program" Projects || exit 1
cd "$root" || exit 1
xs_wait_window Projects || {
    xs_log "the scan did not finish"
    exit 1
}
window=$XS_WIN
# The pointer out of the way, in the screen's far corner.
xdotool mousemove 1023 767
xs_focus "$window" || exit 1
# The frame is drawn as active only once openbox has made the window its active one, and a
# moment after: take pictures until two in a row agree.
active() { xs_has "# 0x$(printf '%x' "$window")\$" xprop -root _NET_ACTIVE_WINDOW; }
xs_poll "$XS_WAIT" active || {
    xs_log "openbox never made the window active"
    exit 1
}
steady() {
    xs_screenshot "$XS_TMP/shot.png" "$window" || return 1
    if [ -f "$XS_TMP/last.png" ] && cmp -s "$XS_TMP/shot.png" "$XS_TMP/last.png"; then
        return 0
    fi
    mv "$XS_TMP/shot.png" "$XS_TMP/last.png"
    sleep 0.3
    return 1
}
xs_poll "$XS_WAIT" steady || {
    xs_log "the window never stopped changing"
    exit 1
}
cp "$XS_TMP/shot.png" "$docs/screenshot.png" || exit 1
xs_key Escape
xs_wait_exit "$XS_WAIT" || {
    xs_log "the program did not end"
    exit 1
}
echo "Wrote $docs/screenshot.png"
