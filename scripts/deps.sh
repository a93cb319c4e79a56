#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Cobbleby need, only those
# that are missing. Runs as root, or through sudo.
#   deps.sh            building on Linux
#   deps.sh --test     and testing there
#   deps.sh --windows  the Windows build and its tests under Wine: MinGW-w64's posix-threads
#                      compilers, Wine, GoogleTest's source and the private X server
set -euo pipefail
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/toolchain.sh"

packages=(
    cmake ninja-build g++ pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev libgl-dev libxcb1-dev
)
if [ "${1:-}" = "--test" ]; then
    # The layout tests draw Japanese names in a fallback font that reaches lower than the
    # dialog's own, and run under a Japanese locale, whose system font is wider. locales: the
    # definitions and character maps from which the tests make the double-byte locales with
    # localedef.
    packages+=(fonts-droid-fallback fonts-vlgothic)
    # dbus-x11: the session bus launcher that the toolkit's D-Bus support would start outside a
    # session; the end-to-end case of a run outside a session checks that it is never started.
    packages+=(dbus-x11)
    packages+=(xvfb openbox xdotool x11-utils imagemagick desktop-file-utils appstream valgrind procps
        appstream-util groff-base xdg-utils file dpkg-dev lintian devscripts locales
        "clang-$COBBLEBY_CLANG_VERSION" "libclang-rt-$COBBLEBY_CLANG_VERSION-dev")
fi
if [ "${1:-}" = "--windows" ]; then
    # locales: the report comparison runs Wine under a Japanese locale it makes with localedef.
    packages=(cmake ninja-build g++-mingw-w64-x86-64-posix googletest wine wine64 fonts-wine
        xvfb openbox xdotool x11-utils imagemagick locales)
    # g++: the icon writer that the Windows build compiles for this machine and runs, to make
    # the programs' .ico from the icon art.
    packages+=(g++)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
