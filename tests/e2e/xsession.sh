# shellcheck shell=bash disable=SC2034  # its variables are read by the scripts that source it
# A private X session for driving the real program: an Xvfb server on a free display, openbox as
# its window manager, one program run at a time, and the helpers that wait for, find, click and
# type into its windows. Sourced by run_e2e.sh and docs/make-screenshot.sh; needs bash.
#
# Every wait polls against a deadline (XS_WAIT seconds, 20 by default) instead of sleeping for a
# fixed time, so a loaded machine only makes a run slower. xs_stop, run from an EXIT trap, ends
# whatever was started here, by process id, also when a check has failed half-way.

XS_WAIT=${XS_WAIT:-20}
XS_TMP=
XS_XVFB_PID=
XS_WM_PID=
XS_APP_PID=
XS_APP_STATUS=
XS_LOG_PREFIX=${XS_LOG_PREFIX:-xsession}
XS_WIN=

xs_log() { printf '%s: %s\n' "$XS_LOG_PREFIX" "$*" >&2; }

# Runs the command given until it succeeds, for at most the number of seconds given first.
# Returns 1 when the time is up.
xs_poll() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    while true; do
        "$@" && return 0
        [ "$SECONDS" -ge "$deadline" ] && return 1
        sleep 0.1
    done
}

xs_alive() { [ -n "$1" ] && kill -0 "$1" 2>/dev/null; }

# Succeeds if the output of the command matches the pattern. The output is taken whole first:
# under pipefail, grep -q at the end of a pipe that quits early would fail the pipe.
xs_has() {
    local pattern=$1 out
    shift
    out=$("$@" 2>/dev/null)
    grep -q -- "$pattern" <<<"$out"
}
xs_dead() { ! xs_alive "$1"; }

# Makes the end-to-end folder tree at the path given: two files of its own, three subfolders,
# one of them with a folder inside.
xs_make_tree() {
    mkdir -p "$1/letters" "$1/photos/2025" "$1/empty" || return 1
    printf 'hello\n' >"$1/notes.txt"
    truncate -s 3000 "$1/list.csv"
    truncate -s 10240 "$1/letters/a.txt"
    truncate -s 2048 "$1/letters/b.txt"
    truncate -s 204800 "$1/photos/2025/beach.jpg"
    truncate -s 1 "$1/photos/index"
}

# Starts Xvfb and openbox. Sets DISPLAY, HOME and XDG_RUNTIME_DIR to the private session so that
# neither the program nor the window manager reads the settings of whoever runs the tests.
xs_start() {
    XS_TMP=$(mktemp -d "${TMPDIR:-/tmp}/cobbleby-e2e.XXXXXX") || return 1
    mkdir -m 700 "$XS_TMP/home" "$XS_TMP/runtime" || return 1

    # Xvfb picks the first free display and writes its number to the descriptor once it takes
    # connections. timeout is the last resort should this shell be killed without its trap.
    timeout -k 2 300 Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp -noreset \
        5>"$XS_TMP/display" >"$XS_TMP/xvfb.log" 2>&1 &
    XS_XVFB_PID=$!
    if ! xs_poll "$XS_WAIT" grep -qs '^[0-9][0-9]*$' "$XS_TMP/display"; then
        xs_log "Xvfb did not start"
        cat "$XS_TMP/xvfb.log" >&2
        return 1
    fi
    DISPLAY=":$(cat "$XS_TMP/display")"
    export DISPLAY
    export HOME="$XS_TMP/home" XDG_RUNTIME_DIR="$XS_TMP/runtime"
    export QT_QPA_PLATFORM=xcb
    # A session bus that is not there: without any address libdbus would fork a launcher.
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$XS_TMP/no-session-bus"
    unset WAYLAND_DISPLAY SESSION_MANAGER

    timeout -k 2 300 openbox --sm-disable >"$XS_TMP/openbox.log" 2>&1 &
    XS_WM_PID=$!
    if ! xs_poll "$XS_WAIT" xs_wm_ready; then
        xs_log "openbox did not take over the display"
        cat "$XS_TMP/openbox.log" >&2
        return 1
    fi
}

# openbox announces itself before it has finished starting, and a window that asks to be shown
# in between may never be (on a loaded machine about one run in three). So the window manager
# counts as ready once it has shown a probe window; each probe gets a few seconds, then another
# one is tried.
xs_wm_ready() {
    xs_has 'window id' xprop -root _NET_SUPPORTING_WM_CHECK || return 1
    local probe ok=1
    xmessage -title cobbleby-e2e-probe probe >/dev/null 2>&1 &
    probe=$!
    xs_poll 3 xs_probe_shown && ok=0
    kill "$probe" 2>/dev/null
    wait "$probe" 2>/dev/null
    # The probe's window has to be gone, so that it is not taken for one of the program's.
    xs_poll 5 xs_probe_gone || return 1
    return $ok
}
xs_probe_shown() { [ -n "$(xdotool search --onlyvisible --name '^cobbleby-e2e-probe$' 2>/dev/null)" ]; }
xs_probe_gone() { [ -z "$(xdotool search --name '^cobbleby-e2e-probe$' 2>/dev/null)" ]; }

# Ends the program if it still runs, then openbox and Xvfb, and removes the session's folder.
# Returns 1 if any of them outlives being told to end.
xs_stop() {
    local status=0 pid
    if xs_alive "$XS_APP_PID"; then
        kill -TERM "$XS_APP_PID" 2>/dev/null
        xs_poll 5 xs_dead "$XS_APP_PID" || kill -KILL "$XS_APP_PID" 2>/dev/null
    fi
    for pid in "$XS_WM_PID" "$XS_XVFB_PID"; do
        [ -n "$pid" ] || continue
        kill -TERM "$pid" 2>/dev/null
        if ! xs_poll 10 xs_dead "$pid"; then
            xs_log "process $pid outlived its session"
            kill -KILL "$pid" 2>/dev/null
            status=1
        fi
        wait "$pid" 2>/dev/null
    done
    [ -n "$XS_TMP" ] && rm -rf "$XS_TMP"
    XS_APP_PID='' XS_WM_PID='' XS_XVFB_PID='' XS_TMP=''
    return $status
}

# Starts a program in a session of its own, so that anything it leaves running can be found
# afterwards. Its output goes to $XS_TMP/app.log.
xs_run() {
    XS_APP_STATUS=
    setsid "$@" >"$XS_TMP/app.log" 2>&1 &
    XS_APP_PID=$!
    # A background job of a non-interactive shell is no group leader, so setsid needs no fork
    # and the job's id is the program's, its session's and its windows' _NET_WM_PID. The job
    # may not have got as far as setsid yet, so this waits for it.
    if ! xs_poll 10 xs_leads_session "$XS_APP_PID"; then
        xs_log "the program runs in no session of its own; its process id is unknown"
        return 1
    fi
}
xs_leads_session() {
    local sid
    sid=$(ps -o sid= -p "$1" | tr -d ' ')
    [ -z "$sid" ] || [ "$sid" = "$1" ]
}

# Waits until the program has ended and sets XS_APP_STATUS to its exit status.
xs_wait_exit() {
    local seconds=${1:-$XS_WAIT}
    xs_poll "$seconds" xs_dead "$XS_APP_PID" || return 1
    wait "$XS_APP_PID"
    XS_APP_STATUS=$?
}

# The program's visible, window-manager-managed windows (no popups), one "id<TAB>title" a line.
xs_windows() {
    local w
    for w in $(xdotool search --onlyvisible --pid "$XS_APP_PID" 2>/dev/null); do
        xs_override_redirect "$w" && continue
        printf '%s\t%s\n' "$w" "$(xdotool getwindowname "$w" 2>/dev/null)"
    done
}

# The program's visible popups: menus and the like, which bypass the window manager.
xs_popups() {
    local w
    for w in $(xdotool search --onlyvisible --pid "$XS_APP_PID" 2>/dev/null); do
        xs_override_redirect "$w" && echo "$w"
    done
}

xs_override_redirect() { xs_has 'Override Redirect State: yes' xwininfo -id "$1"; }


# Prints the id of the program's managed window with exactly this title; fails if there is none.
xs_window_titled() {
    local id title
    while IFS=$'\t' read -r id title; do
        if [ "$title" = "$1" ]; then
            echo "$id"
            return 0
        fi
    done < <(xs_windows)
    return 1
}

# Waits for a managed window with this title and sets XS_WIN to its id.
xs_wait_window() {
    XS_WIN=
    xs_poll "${2:-$XS_WAIT}" xs_find_into_win "$1"
}
xs_find_into_win() { XS_WIN=$(xs_window_titled "$1"); }

xs_title() { xdotool getwindowname "$1" 2>/dev/null; }
xs_title_is() { [ "$(xs_title "$1")" = "$2" ]; }

# Sets XS_X, XS_Y, XS_W, XS_H to the window's inside (without the frame), in root coordinates.
xs_geometry() {
    local info
    info=$(xwininfo -id "$1" 2>/dev/null) || return 1
    XS_X=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
    XS_Y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
    XS_W=$(sed -n 's/^ *Width: *//p' <<<"$info")
    XS_H=$(sed -n 's/^ *Height: *//p' <<<"$info")
    [ -n "$XS_X" ] && [ -n "$XS_Y" ] && [ -n "$XS_W" ] && [ -n "$XS_H" ]
}

# Sets XS_FL, XS_FR, XS_FT, XS_FB to the widths of the frame openbox draws around the window.
xs_frame_extents() {
    local extents
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p')
    [ -n "$extents" ] || return 1
    IFS=', ' read -r XS_FL XS_FR XS_FT XS_FB <<<"$extents"
}

# Gives the keyboard focus to the window and waits until it has it.
xs_focus() {
    local deadline=$((SECONDS + XS_WAIT))
    while [ "$(xdotool getwindowfocus 2>/dev/null)" != "$1" ]; do
        [ "$SECONDS" -ge "$deadline" ] && return 1
        xdotool windowactivate "$1" 2>/dev/null
        sleep 0.2
    done
}

# Types keys as the keyboard would (through the server, to the focused window).
xs_key() { xdotool key "$@"; }

# Moves the pointer to a root position, waits until it is there, and clicks the given button.
xs_click_at() {
    xdotool mousemove "$1" "$2" || return 1
    xs_poll 5 xs_pointer_at "$1" "$2" || return 1
    xdotool click "$3"
}
xs_pointer_at() { xs_has "^x:$1 y:$2 " xdotool getmouselocation; }

# Clicks inside a window at a position given in units of its inside's width and height divided
# by the denominators, as in 153/185 of the width: dialog layouts scale with the font, so a
# control's place is the same fraction of its dialog on every machine.
xs_click_in() {
    local win=$1 xnum=$2 xden=$3 ynum=$4 yden=$5 button=${6:-1}
    xs_geometry "$win" || return 1
    xs_click_at $((XS_X + XS_W * xnum / xden)) $((XS_Y + XS_H * ynum / yden)) "$button"
}

# Writes a screenshot of the whole screen, or with a window id of that window with its frame.
xs_screenshot() {
    local out=$1 win=${2:-}
    if [ -z "$win" ]; then
        import -window root "$out"
        return
    fi
    { xs_geometry "$win" && xs_frame_extents "$win"; } || return 1
    import -window root -crop \
        "$((XS_W + XS_FL + XS_FR))x$((XS_H + XS_FT + XS_FB))+$((XS_X - XS_FL))+$((XS_Y - XS_FT))" \
        +repage "$out"
}

# Fails if the program still runs, left a process in its session, or left a window on the display.
xs_check_nothing_left() {
    if xs_alive "$XS_APP_PID"; then
        xs_log "the program still runs"
        return 1
    fi
    local left
    left=$(pgrep -s "$XS_APP_PID" 2>/dev/null)
    if [ -n "$left" ]; then
        xs_log "processes left behind: $(ps -o pid=,cmd= -p "$(tr '\n' ',' <<<"$left" | sed 's/,$//')")"
        return 1
    fi
    left=$(xdotool search --onlyvisible --name '.' 2>/dev/null)
    if [ -n "$left" ]; then
        xs_log "windows left behind: $left"
        return 1
    fi
}

# Ends the session when the script exits, keeping the script's status (a session that does not
# stop cleanly fails it), and fails the case through the script's own fail() on a signal.
xs_stop_on_exit() {
    trap xs_finish EXIT
    trap 'fail "interrupted"' TERM INT HUP
}

xs_finish() {
    local status=$?
    xs_stop || status=1
    exit $status
}
