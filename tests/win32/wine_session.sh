#!/usr/bin/env bash
# The Wine session the Windows tests run in: one private prefix and one private X server per
# test run, both inside the build folder's session folder, made once by "start" and ended by
# "stop" (CTest runs them as the fixture around every Windows test).
#
#   wine_session.sh start DIR        boots a fresh prefix in DIR/prefix and starts Xvfb
#   wine_session.sh run DIR PROG...  runs a Windows program there; its exit status is the program's
#   wine_session.sh run-here DIR PROG...  the same on the display in DISPLAY (an end-to-end
#                                    case's own X server)
#   wine_session.sh stop DIR         ends the Wine server and the X server started by "start"
#
# Wine's first start (wineboot) takes seconds, so it happens once, not once a test. Wine's own
# notes are silenced; a program's output is passed on untouched.
set -uo pipefail

command=${1:?start, run or stop}
dir=$(realpath -m "${2:?the session folder}")
wine=$(command -v wine || command -v wine64) || {
    echo "wine_session: Wine is not installed" >&2
    exit 1
}

session_env() {
    export WINEPREFIX="$dir/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    export HOME="$dir/home"
    [ "${keep_display:-}" = 1 ] || export DISPLAY=":$(cat "$dir/display" 2>/dev/null)"
    unset WAYLAND_DISPLAY
}

case $command in
start)
    "$0" stop "$dir" 2>/dev/null
    rm -rf "$dir"
    mkdir -p "$dir/home" || exit 1
    # Xvfb picks a free display itself and names it once it takes connections; timeout ends it
    # should "stop" never come.
    setsid timeout -k 2 3600 Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp -noreset \
        5>"$dir/display" >"$dir/xvfb.log" 2>&1 &
    echo $! >"$dir/xvfb.pid"
    for _ in $(seq 100); do
        grep -qs '^[0-9][0-9]*$' "$dir/display" && break
        sleep 0.1
    done
    grep -qs '^[0-9][0-9]*$' "$dir/display" || {
        echo "wine_session: Xvfb did not start" >&2
        cat "$dir/xvfb.log" >&2
        exit 1
    }
    session_env
    "$wine" wineboot -i >"$dir/wineboot.log" 2>&1
    wineserver -w 2>/dev/null
    [ -d "$WINEPREFIX/drive_c/windows" ] || {
        echo "wine_session: the prefix was not made" >&2
        cat "$dir/wineboot.log" >&2
        exit 1
    }
    ;;
run | run-here)
    [ "$command" = run-here ] && keep_display=1
    shift 2
    session_env
    exec "$wine" "$@"
    ;;
stop)
    if [ -d "$dir/prefix" ]; then
        WINEPREFIX="$dir/prefix" wineserver -k 2>/dev/null
    fi
    if [ -s "$dir/xvfb.pid" ]; then
        pid=$(cat "$dir/xvfb.pid")
        kill -- "-$pid" 2>/dev/null || kill "$pid" 2>/dev/null
        rm -f "$dir/xvfb.pid"
    fi
    ;;
*)
    echo "wine_session: unknown command $command" >&2
    exit 2
    ;;
esac
