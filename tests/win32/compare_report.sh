#!/usr/bin/env bash
# cobbleby-report.exe under Wine against the Linux cobbleby-report on the same trees, figure by
# figure: each tree of the table below is made once, both programs report on it, and the seven
# figures must be equal. The name and the caption are checked against the Windows path, since
# the two systems spell the path differently. Lines end in CR LF on Windows, as its console
# programs' do.
#
#   compare_report.sh LINUX_REPORT SESSION_DIR WINDOWS_REPORT
#
# Exits 77 (skipped) when no Linux report is given.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
linux=${1:-}
session=${2:?the Wine session folder}
windows=${3:?cobbleby-report.exe}
if [ -z "$linux" ] || [ ! -x "$linux" ]; then
    echo "compare_report: no Linux cobbleby-report given; configure with -DCOBBLEBY_LINUX_REPORT=PATH"
    exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/cobbleby-compare.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT

# file PATH SIZE: a file of SIZE bytes (sparse), its folders first.
file() {
    mkdir -p "$(dirname "$1")" && truncate -s "$2" "$1"
}

make_tree() {
    local t=$work/$1
    mkdir -p "$t"
    case $1 in
    typical)
        file "$t/one" 1000; file "$t/two" 3000
        file "$t/A/a1" 2000; file "$t/A/a2" 3000; file "$t/B/b1" 2048
        ;;
    e2e)
        mkdir -p "$t/empty"
        printf 'hello\n' >"$t/notes.txt"; file "$t/list.csv" 3000
        file "$t/letters/a.txt" 10240; file "$t/letters/b.txt" 2048
        file "$t/photos/2025/beach.jpg" 204800; file "$t/photos/index" 1
        ;;
    empty) ;;
    dot-names)
        file "$t/.hidden" 500; file "$t/.cache/x" 100
        file "$t/A/.dot" 10; file "$t/A/seen" 20; file "$t/A/.git/objects/o" 4096
        ;;
    big-sizes)
        file "$t/five-gib" 5368709121; file "$t/A/four-gib" 4294967296
        file "$t/A/B/eight-gib" 8589934592; file "$t/small" 1023
        ;;
    many)
        for i in $(seq 0 199); do
            file "$t/sub$i/f" $((i * 37))
        done
        ;;
    long-paths)
        local chain=$t/deep
        for letter in a b c d e f g h; do
            chain=$chain/$(printf "$letter%.0s" $(seq 60))
        done
        file "$chain/deep-file" 777; file "$t/deep/shallow" 5
        ;;
    esac
}

trees=(typical e2e empty dot-names big-sizes many long-paths)
figures=(top_files top_k subfolders sub_files sub_k total_files total_k)
status=0
for tree in "${trees[@]}"; do
    make_tree "$tree"
    path=$work/$tree
    winpath="Z:${path//\//\\}"
    "$linux" "$path" >"$work/$tree.linux" 2>"$work/$tree.linux.err" || {
        echo "FAIL $tree: the Linux report failed"; status=1; continue
    }
    "$here/wine_session.sh" run "$session" "$windows" "$winpath" 2>"$work/$tree.win.err" |
        tr -d '\r' >"$work/$tree.win"
    for field in "${figures[@]}"; do
        want=$(sed -n "s/^$field\t//p" "$work/$tree.linux")
        got=$(sed -n "s/^$field\t//p" "$work/$tree.win")
        if [ "$want" != "$got" ] || [ -z "$got" ]; then
            echo "FAIL $tree: $field is \"$got\" on Windows, \"$want\" on Linux"
            status=1
        fi
    done
    [ "$(sed -n 's/^caption\t//p' "$work/$tree.win")" = "$winpath" ] ||
        { echo "FAIL $tree: the caption is not the path"; status=1; }
    [ "$(sed -n 's/^name\t//p' "$work/$tree.win")" = "$tree" ] ||
        { echo "FAIL $tree: the name is not the folder's"; status=1; }
    [ "$(wc -l <"$work/$tree.win")" -eq 9 ] ||
        { echo "FAIL $tree: not nine lines"; cat "$work/$tree.win"; status=1; }
    [ -s "$work/$tree.win.err" ] && { echo "FAIL $tree: wrote to standard error:"; cat "$work/$tree.win.err"; status=1; }
    [ $status -eq 0 ] && echo "ok $tree: $(sed -n 's/^total_files\t//p;s/^total_k\t//p' "$work/$tree.win" | tr '\n' ' ')"
done
exit $status
