#!/usr/bin/env bash
# The package's registry files, as Wine's own reg.exe imports them: context-menu-add.reg gives
# the current user's folders the entry "Count with Cobbleby", whose command quotes both the
# program's path and the folder (%V), and context-menu-remove.reg takes all of it away again.
# The add file is tried as shipped and with the edit the read-me tells of, the folder changed
# to one with a blank in its name.
#
#   check_context_menu.sh SESSION TEXTS   TEXTS: the package's texts (package-texts)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
session=${1:?the Wine session folder}
texts=$(realpath "${2:?the folder of the package texts}")
key='HKCU\Software\Classes\Directory\shell\Cobbleby'
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

wine_run() { "$here/wine_session.sh" run "$session" "$@"; }
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
# A key's values as reg.exe lists them, one "name<tab>type<tab>data" a line.
values() {
    wine_run reg query "$1" 2>/dev/null | tr -d '\r' |
        sed -n 's/^    \(.*\)    \(REG_[A-Z_]*\)    \(.*\)$/\1\t\2\t\3/p'
}
fail() {
    echo "FAIL: $*" >&2
    status=1
}

# case NAME FOLDER: the add file with its folder changed from C:\Cobbleby to FOLDER.
check_case() {
    local name=$1 folder=$2 escaped
    escaped=${folder//\\/\\\\}
    sed "s/C:\\\\\\\\Cobbleby/${escaped//\\/\\\\}/g" "$texts/context-menu-add.reg" >"$work/add.reg"
    wine_run reg import "$(windows_path "$work/add.reg")" >/dev/null 2>&1 ||
        fail "$name: reg import refused context-menu-add.reg"
    local expected_entry expected_command
    expected_entry=$(printf '(Default)\tREG_SZ\tCount with Cobbleby\nIcon\tREG_SZ\t%s\\cobbleby.exe,0' "$folder")
    expected_command=$(printf '(Default)\tREG_SZ\t"%s\\cobbleby.exe" "%%V"' "$folder")
    [ "$(values "$key")" = "$expected_entry" ] ||
        fail "$name: the entry holds '$(values "$key")', expected '$expected_entry'"
    [ "$(values "$key\\command")" = "$expected_command" ] ||
        fail "$name: the command is '$(values "$key\\command")', expected '$expected_command'"
    wine_run reg import "$(windows_path "$texts/context-menu-remove.reg")" >/dev/null 2>&1 ||
        fail "$name: reg import refused context-menu-remove.reg"
    wine_run reg query "$key" >/dev/null 2>&1 && fail "$name: the entry is still there after removal"
    wine_run reg query 'HKCU\Software\Classes\Directory\shell' >/dev/null 2>&1 ||
        fail "$name: the removal took more than the entry"
}

check_case "as shipped" 'C:\Cobbleby'
check_case "edited to a folder with a blank" 'D:\My Tools\Cobbleby'
[ $status = 0 ] && echo "context-menu-add.reg and context-menu-remove.reg: imported and removed"
exit $status
