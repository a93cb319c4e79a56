#!/usr/bin/env bash
# cobbleby-report.exe under Wine against the Linux cobbleby-report on the same trees, figure by
# figure: each tree of the table below is made once, both programs report on it, and the seven
# figures must be equal. The name and the caption are checked against the Windows path, since
# the two systems spell the path differently. Lines end in CR LF on Windows, as its console
# programs' do. The table runs under two ANSI code pages, 1252 and 932 (Wine takes its code
# page from the locale it starts in; the Japanese one is made here with localedef, so that
# the file names stay UTF-8): a name that the code page cannot spell is still counted, and
# the report's text is read in that code page.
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
    sparse)
        # 250 subfolders of a 3 TiB file each: figures of 12 digits and more.
        for i in $(seq 0 249); do
            file "$t/s$i/big" 3298534883328
        done
        file "$t/top" 3298534883329
        ;;
    rewritten)
        # Names Win32 would take for others ("data." and "data " for "data") or for devices,
        # each beside its plain twin: each counts once.
        for i in 1 2 3 4 5; do file "$t/data/$i" 1000; done
        file "$t/data./b" 2000; file "$t/data /c" 3000; file "$t/data../d" 4000
        file "$t/CON/e" 5000; file "$t/nul/f" 6000; file "$t/LPT1.txt/g" 7000
        file "$t/aux.txt" 100; file "$t/aux" 200; file "$t/trail." 300; file "$t/trail " 400
        file "$t/trail" 500; file "$t/com1" 600
        ;;
    scripts)
        # Japanese, Greek and Cyrillic names, folders and files: 932 spells the first two
        # (not the Greek accent), 1252 none of them.
        file "$t/日本語/ファイル" 2048; file "$t/日本語/中/深い" 4096
        file "$t/Ελληνικά/αρχείο" 1024; file "$t/Кириллица/файл" 3072
        file "$t/café/é" 512; file "$t/名前" 100; file "$t/ё" 200
        # 932 spells no yen sign: its best fit would be the byte of '\'.
        file "$t/¥100/円" 300; file "$t/₩/x" 400
        ;;
    日本語)
        # A folder given on the command line that 1252 cannot spell.
        file "$t/一" 1024; file "$t/二/三" 2048
        ;;
    long-names)
        # Names whose spelling is too long for the find record under both code pages (neither
        # spells Hangul, nor 932 the Greek accent): 70 characters of a script take 282 bytes,
        # 80 Greek ones 322. The folders are walked like their plain twin beside them; the
        # folder beginning with '.' still counts nothing.
        local h g j a
        h=$(printf '한%.0s' $(seq 70)); g=$(printf '글%.0s' $(seq 70))
        j=$(printf '日%.0s' $(seq 70)); a=$(printf 'ά%.0s' $(seq 80))
        file "$t/$h/a" 1024; file "$t/$h/$g/b" 2048; file "$t/$h/$g/$a" 4096
        file "$t/$j/c" 3072; file "$t/.$h/x" 100; file "$t/$a" 512
        file "$t/twin/a" 1024; file "$t/twin/sub/b" 2048; file "$t/twin/c" 4096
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

# The Japanese locale, made where the test runs.
mkdir -p "$work/locales"
localedef --no-warnings=ascii -i ja_JP -f UTF-8 "$work/locales/ja_JP.UTF-8" 2>/dev/null || {
    echo "compare_report: localedef cannot make ja_JP.UTF-8 (the locales package)"
    exit 1
}
export LOCPATH=$work/locales

# The name the report shows for a tree under a code page: its own, or, for a name 1252 has no
# spelling for, the spelling in runs of UTF-16 units.
shown_name() {
    case $1:$2 in
    日本語:1252) echo '<65e5672c8a9e>' ;;
    *) echo "$1" ;;
    esac
}

trees=(typical e2e empty dot-names big-sizes many sparse rewritten scripts 日本語 long-names
    long-paths)
figures=(top_files top_k subfolders sub_files sub_k total_files total_k)
status=0
for tree in "${trees[@]}"; do
    make_tree "$tree"
    path=$work/$tree
    winpath="Z:${path//\//\\}"
    "$linux" "$path" >"$work/$tree.linux" 2>"$work/$tree.linux.err" || {
        echo "FAIL $tree: the Linux report failed"; status=1; continue
    }
    for codepage in 1252 932; do
    locale=C.UTF-8
    [ $codepage = 932 ] && locale=ja_JP.UTF-8
    LC_ALL=$locale "$here/wine_session.sh" run "$session" "$windows" "$winpath" \
        2>"$work/$tree.win.err" | iconv -f "CP$codepage" -t UTF-8 | tr -d '\r' >"$work/$tree.win"
    for field in "${figures[@]}"; do
        want=$(sed -n "s/^$field\t//p" "$work/$tree.linux")
        got=$(sed -n "s/^$field\t//p" "$work/$tree.win")
        if [ "$want" != "$got" ] || [ -z "$got" ]; then
            echo "FAIL $tree ($codepage): $field is \"$got\" on Windows, \"$want\" on Linux"
            status=1
        fi
    done
    name=$(shown_name "$tree" $codepage)
    [ "$(sed -n 's/^caption\t//p' "$work/$tree.win")" = "${winpath%"$tree"}$name" ] ||
        { echo "FAIL $tree ($codepage): the caption is not the path"; status=1; }
    [ "$(sed -n 's/^name\t//p' "$work/$tree.win")" = "$name" ] ||
        { echo "FAIL $tree ($codepage): the name is not the folder's"; status=1; }
    [ "$(wc -l <"$work/$tree.win")" -eq 9 ] ||
        { echo "FAIL $tree ($codepage): not nine lines"; cat "$work/$tree.win"; status=1; }
    [ -s "$work/$tree.win.err" ] && { echo "FAIL $tree ($codepage): wrote to standard error:"; cat "$work/$tree.win.err"; status=1; }
    [ $status -eq 0 ] && echo "ok $tree ($codepage): $(sed -n 's/^total_files\t//p;s/^total_k\t//p' "$work/$tree.win" | tr '\n' ' ')"
    done
done
exit $status
