#!/usr/bin/env bash
# The right-click entries "Count with Cobbleby" of Dolphin and Nemo, installed with
# cmake --install into a scratch root: each file is well formed for the file manager that reads
# it, offers the entry for folders only, and its command, with its field code expanded as that
# file manager expands it for a folder whose name has two blanks in a row, runs the installed
# program on exactly that folder. The window's program would wait for a click, so the installed
# cobbleby-report stands in for it: the same start-up, the same command line, figures printed.
#   check-file-manager-entries.sh BUILD_DIR WORK_DIR DOLPHIN_ENTRY NEMO_ENTRY
# (the entries' paths under share/, as installed).
set -uo pipefail
build=$1
work=$2
dolphin_entry=$3
nemo_entry=$4

rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
status=0
fail() {
    echo "FAIL: $*"
    status=1
}

root=$work/root
if ! DESTDIR="$root" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1; then
    cat "$work/install.log"
    echo "FAIL: cmake --install"
    exit 1
fi

# A key file as both file managers read it: groups, comments, blank lines and Key=Value lines
# only, no key twice in a group, the first group named first_group.
well_formed() {
    local file=$1 first_group=$2
    awk -v first="[$first_group]" '
        /^$/ || /^#/ { next }
        /^\[[^][]+\]$/ {
            if (!seen_group && $0 != first) { print "the first group is not " first; bad = 1 }
            seen_group = 1; group = $0; next
        }
        /^[A-Za-z0-9-]+(\[[^]]+\])?=/ {
            if (!seen_group) { print "a key before any group: " $0; bad = 1 }
            key = group substr($0, 1, index($0, "=") - 1)
            if (key in keys) { print "a key given twice: " key; bad = 1 }
            keys[key] = 1; next
        }
        { print "not a group, a key or a comment: " $0; bad = 1 }
        END { exit bad }' "$file"
}

# The value of key in group of file.
value_of() {
    awk -v group="[$2]" -v key="$3" '
        /^\[/ { inside = ($0 == group); next }
        inside && index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }' "$1"
}

folder="$work/two  blanks"
mkdir -p "$folder/sub"
printf 12345 >"$folder/five"
printf 123 >"$folder/sub/three"

# Runs the words of a command, the installed report in the entry's program's place, and checks
# that the figures are those of the folder.
run_command() {
    local what=$1
    shift
    [ "${1:-}" = cobbleby ] || fail "$what runs '${1:-}', not cobbleby"
    [ -x "$root/usr/bin/cobbleby" ] || fail "$what: cobbleby is not installed"
    local output
    output=$("$root/usr/bin/cobbleby-report" "${@:2}" 2>&1)
    local code=$?
    grep -qxF "caption	$folder" <<<"$output" &&
        grep -qxF "top_files	1" <<<"$output" && grep -qxF "sub_files	1" <<<"$output" &&
        [ $code -eq 0 ] || fail "$what did not count '$folder' (exit status $code): $output"
}

# Dolphin: a KDE service menu, for local folders only, with one action whose %f is the
# folder's path as one argument (the desktop entry rule).
file="$root/usr/share/$dolphin_entry"
if [ ! -f "$file" ]; then
    fail "not installed: /usr/share/$dolphin_entry"
else
    well_formed "$file" "Desktop Entry" || fail "$dolphin_entry is not well formed"
    [ "$(value_of "$file" "Desktop Entry" Type)" = Service ] || fail "$dolphin_entry is not a service"
    [ "$(value_of "$file" "Desktop Entry" MimeType)" = "inode/directory;" ] ||
        fail "$dolphin_entry is not for folders alone"
    [ "$(value_of "$file" "Desktop Entry" X-KDE-Protocols)" = file ] ||
        fail "$dolphin_entry is not for local folders alone"
    action=$(value_of "$file" "Desktop Entry" Actions)
    action=${action%;}
    [[ -n $action && $action != *";"* ]] || fail "$dolphin_entry has not one action: $action"
    [ "$(value_of "$file" "Desktop Action $action" Name)" = "Count with Cobbleby" ] ||
        fail "$dolphin_entry's action is not named Count with Cobbleby"
    exec_line=$(value_of "$file" "Desktop Action $action" Exec)
    [[ $exec_line != *[\"\'\\]* ]] || fail "$dolphin_entry's Exec quotes: $exec_line"
    read -ra words <<<"$exec_line"
    for i in "${!words[@]}"; do
        [ "${words[$i]}" = %f ] && words[i]=$folder
    done
    run_command "Dolphin's entry ($exec_line)" "${words[@]}"
fi

# Nemo: an action for one selected folder whose %F, quoted as its Quote key says, is read as
# a shell would read it.
file="$root/usr/share/$nemo_entry"
if [ ! -f "$file" ]; then
    fail "not installed: /usr/share/$nemo_entry"
else
    well_formed "$file" "Nemo Action" || fail "$nemo_entry is not well formed"
    [ "$(value_of "$file" "Nemo Action" Name)" = "Count with Cobbleby" ] ||
        fail "$nemo_entry is not named Count with Cobbleby"
    [ "$(value_of "$file" "Nemo Action" Extensions)" = "dir;" ] ||
        fail "$nemo_entry is not for folders alone"
    [ "$(value_of "$file" "Nemo Action" Selection)" = s ] ||
        fail "$nemo_entry is not for one folder at a time"
    [ "$(value_of "$file" "Nemo Action" Quote)" = double ] ||
        fail "$nemo_entry does not quote the folder"
    exec_line=$(value_of "$file" "Nemo Action" Exec)
    command=${exec_line//%F/\"$folder\"}
    eval "words=($command)"
    run_command "Nemo's action ($exec_line)" "${words[@]}"
fi

# Neither claims anything: no file of theirs is a desktop entry for applications.
if grep -rlsE "cobbleby-count" "$root/usr/share/applications" >/dev/null; then
    fail "a right-click entry is among the applications"
fi

[ $status -eq 0 ] && rm -rf "$work"
exit $status
