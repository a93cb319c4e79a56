#!/usr/bin/env bash
# Rewrites the desktop icons in packaging/icons from the program's icon art (res/icon.cpp).
# Run it after changing the art and commit the result; the build's test_icon_files checks that
# the two agree. Needs only a C++20 compiler.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"${CXX:-c++}" -std=c++20 -O1 -I"$root" "$here/make-icons.cpp" "$here/icon_files.cpp" "$here/deflate.cpp" \
    "$root/res/icon.cpp" -o "$work/make-icons"
"$work/make-icons" "$here/icons"
echo "Wrote the icons in ${here#"$root"/}/icons"
