#!/usr/bin/env bash
# Makes the tree with links that the reparse-point case walks where the system makes no
# junction (Wine reports a link to a folder as a reparse point): DIR/link -> real, the file
# DIR/real/f of 100 bytes, and DIR/real/up -> .., a loop back up the tree.
set -eu
dir=${1:?folder}
rm -rf "$dir"
mkdir -p "$dir/real"
head -c 100 /dev/zero >"$dir/real/f"
ln -s real "$dir/link"
ln -s .. "$dir/real/up"
