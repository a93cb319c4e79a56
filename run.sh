#!/usr/bin/env bash
# Builds Cobbleby (installing what is missing first) and opens its window on FOLDER. Without a
# display it prints the window's figures instead.
#   ./run.sh FOLDER
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

"$here/scripts/deps.sh"
cmake -S "$here" -B "$here/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$here/build/release" --target cobbleby cobbleby-report >/dev/null

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display is available, so here are the window's figures instead:"
    exec "$here/build/release/app/cobbleby-report" "$@"
fi
exec "$here/build/release/app/cobbleby" "$@"
