#!/usr/bin/env bash
# Drives the real cobbleby on a private X server the way a person uses it: one case per run.
#
#   run_e2e.sh CASE PROGRAM OUTDIR
#   run_e2e.sh --list            prints the cases, one a line; the build makes a test of each
#
# Each run starts Xvfb and openbox, builds a small folder tree, runs PROGRAM on it, checks the
# case, and checks that neither the program nor any process or window of it is left behind.
# Screenshots go to OUTDIR. Exits 0 when the case holds, 1 when it does not, 77 when the case
# cannot run here (the valgrind case without valgrind).
set -uo pipefail

cases=(
    caption
    caption-empty
    first-moment
    key-escape
    key-return
    wm-alt-f4
    wm-close-box
    about-button-escape
    about-button-ok
    about-menu-return
    about-tab-return
    help-summary
    help-about
    menu-close
    menu-move
    menu-shift-f10
    menu-key
    valgrind
    no-display
    display-names-nothing
    closed-stderr
    nothing-written
    fewest-descriptors
    small-stack
    copy
)
if [ "${1:-}" = --list ]; then
    printf '%s\n' "${cases[@]}"
    exit 0
fi

here=$(cd "$(dirname "$0")" && pwd)
case_name=${1:?case}
program=${2:?program}
outdir=${3:?output folder}
export XS_LOG_PREFIX="e2e $case_name"
# shellcheck source-path=SCRIPTDIR
. "$here/xsession.sh"

mkdir -p "$outdir"

fail() {
    xs_log "FAIL: $*"
    if [ -n "${DISPLAY:-}" ] && [ -n "$XS_TMP" ]; then
        xs_log "windows: $(xs_windows | tr '\n\t' '; ')"
        if xs_alive "$XS_APP_PID"; then
            xs_log "the program: $(ps -o pid=,stat=,etime=,wchan:24=,cmd= -p "$XS_APP_PID")"
            xs_log "its windows, mapped or not: $(for w in $(xdotool search --pid "$XS_APP_PID"); do
                printf '%s "%s" %s; ' "$w" "$(xs_title "$w")" \
                    "$(xwininfo -id "$w" | sed -n 's/.*Map State: //p')"
            done)"
            command -v gdb >/dev/null &&
                gdb -p "$XS_APP_PID" -batch -ex 'thread apply all bt 30' 2>/dev/null |
                grep -E '^(#|Thread)' | sed 's/^/  stack: /' >&2
        fi
        xs_screenshot "$outdir/e2e-$case_name-failure.png" 2>/dev/null &&
            xs_log "screen at the failure: $outdir/e2e-$case_name-failure.png"
        [ -s "$XS_TMP/app.log" ] && sed 's/^/  program: /' "$XS_TMP/app.log" >&2
    fi
    exit 1
}

xs_stop_on_exit

# The folder tree, under a name with a blank, which the caption has to show whole.
make_fixture() {
    fixture="$XS_TMP/My Folder"
    xs_make_tree "$fixture" || fail "no fixture"
}

# Starts the program (optionally under a wrapper such as valgrind) on the fixture, waits for the
# summary window and for the scan to finish, and sets $summary to the window's id.
start_summary() {
    local seconds=${WAIT_DONE:-$XS_WAIT}
    xs_run "$@" "$program" "$fixture" || fail "could not start the program"
    xs_wait_window "$fixture" "$seconds" ||
        fail "no window captioned with the folder's path within ${seconds}s"
    summary=$XS_WIN
    xs_focus "$summary" || fail "the summary window never got the keyboard focus"
}

# The window's two title properties as xprop writes their values, "_NET_WM_NAME|WM_NAME"; an
# empty one is written as nothing, so two empty titles read "|".
title_properties() {
    xprop -id "$1" _NET_WM_NAME WM_NAME 2>/dev/null | sed -n 's/^[A-Z_]*([A-Z0-9_]*) = //p' |
        paste -sd '|'
}

# A folder of many files and no subfolder, whose first stage (listing and sizing each file)
# takes long enough to be caught in.
# The names are long, so that what the read-ahead begun at the start holds of the folder is a
# small part of it: the rest is the first stage's own to list.
make_many() {
    many="$XS_TMP/Many Files"
    mkdir -p "$many" || fail "no folder of many files"
    local pad
    pad=$(printf 'n%.0s' $(seq 180))
    (cd "$many" && seq -f "$pad%06.0f" 1 "${MANY_FILES:-100000}" | xargs touch) ||
        fail "could not make the files"
}

# Whether the program has the folder of many files open, as it has from its start to the end of
# the scan.
lists_many() {
    local fd
    for fd in /proc/"$XS_APP_PID"/fd/*; do
        [ "$fd" -ef "$many" ] && return 0
    done
    return 1
}
# Polls every 10 ms, for at most the seconds given, for the first stage: the program has a window
# and the folder of many files open. The stage lasts a good part of a second even on a fast
# machine.
wait_lists_many() {
    local deadline=$((SECONDS + $1))
    until lists_many && [ -n "$(xs_windows)" ]; do
        xs_alive "$XS_APP_PID" && [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.01
    done
}

# Whether the X clipboard holds the report's output for the fixture; what it holds is left in
# $copied.
clipboard_is_report() {
    copied=$(QT_QPA_PLATFORM=xcb "$COBBLEBY_CLIPBOARD_TEXT" 2>/dev/null && echo .)
    [ "$copied" = "$("$COBBLEBY_REPORT" "$fixture" && echo .)" ]
}

# Waits for the program to end and checks that it ended with status 0 and left nothing behind.
expect_clean_exit() {
    xs_wait_exit "$XS_WAIT" || fail "the program did not end"
    [ "$XS_APP_STATUS" -eq 0 ] || fail "exit status $XS_APP_STATUS, expected 0"
    xs_check_nothing_left || fail "something was left behind"
}

# Waits until the summary window is the only window again, unchanged and with the focus back.
expect_summary_alone() {
    xs_poll "$XS_WAIT" only_summary_left || fail "windows besides the summary: $(xs_windows)"
    xs_title_is "$summary" "$fixture" || fail "the summary window's caption changed"
    xs_focus "$summary" || fail "the focus did not return to the summary window"
}
only_summary_left() {
    [ "$(xs_windows | cut -f1)" = "$summary" ] && [ -z "$(xs_popups)" ]
}

# Opens the About box, by its button or by the system menu, and sets $about to its id.
open_about() {
    case $1 in
    button)
        # The About... button: 128, 114, 50 x 14 in a 185 x 135 dialog; aim at its middle.
        xs_click_in "$summary" 153 185 121 135 || fail "could not click the About... button"
        ;;
    tab)
        # Tab moves the focus from OK to About..., and Enter presses the focused button.
        xs_key Tab Return
        ;;
    focused)
        # Enter presses the focused button, once more the About... button.
        xs_key Return
        ;;
    menu)
        open_system_menu
        # Up from no selection picks the last entry, the program's own About entry.
        xs_key Up Return
        ;;
    esac
    xs_wait_window "About Cobbleby" || fail "no window titled \"About Cobbleby\""
    about=$XS_WIN
}

# A right-click on the dialog's empty upper left opens its system menu.
open_system_menu() {
    xs_click_in "$summary" 20 185 8 135 3 || fail "could not right-click the summary window"
    xs_poll "$XS_WAIT" has_popup || fail "no menu opened on the right-click"
}
has_popup() { [ -n "$(xs_popups)" ]; }
no_popup() { [ -z "$(xs_popups)" ]; }

nudge_and_moved() {
    xdotool mousemove_relative 6 4
    sleep 0.1
    xs_geometry "$summary" && [ "$XS_X" -gt "$x0" ] && [ "$XS_Y" -gt "$y0" ]
}
moved_from() { xs_geometry "$summary" && { [ "$XS_X" != "$1" ] || [ "$XS_Y" != "$2" ]; }; }

# The About box belongs to the summary window and is modal: the window manager keeps it above
# the summary window, and input to the summary window is refused while it is open.
check_about_is_modal() {
    xs_has "# 0x$(printf '%x' "$summary")\$" xprop -id "$about" WM_TRANSIENT_FOR ||
        fail "the About box is not owned by the summary window"
    xs_has _NET_WM_STATE_MODAL xprop -id "$about" _NET_WM_STATE ||
        fail "the About box is not modal"
    xs_title_is "$summary" "$fixture" || fail "the summary window went away behind the About box"
    # The summary's OK button (7, 114, 50 x 14) lies outside the About box, which is centred
    # over the dialog's middle; a click on it must neither end the program nor close the box.
    xs_click_in "$summary" 32 185 121 135 || fail "could not click the summary's OK button"
    if xs_poll 1 xs_dead "$XS_APP_PID"; then
        fail "a click on the summary window ended the program while the About box was open"
    fi
    xs_poll 5 about_shown || fail "the click closed the About box"
}

# Closes the About box by a key or its OK button and checks that the summary window is back.
close_about() {
    xs_focus "$about" || fail "the About box never got the keyboard focus"
    case $1 in
    ok)
        # OK: 178, 7, 32 x 14 in a 217 x 55 dialog.
        xs_click_in "$about" 194 217 14 55 || fail "could not click the About box's OK button"
        ;;
    *) xs_key "$1" ;;
    esac
    expect_summary_alone
}

# F1 in the focused dialog: the message box captioned with the program's name, closed by Enter.
check_help() {
    local back_to=$1 box
    xs_key F1
    xs_wait_window "cobbleby" || fail "no message box captioned \"cobbleby\" after F1"
    box=$XS_WIN
    xs_screenshot "$outdir/e2e-$case_name.png" "$box" || fail "no screenshot of the message box"
    xs_focus "$box" || fail "the message box never got the keyboard focus"
    xs_key Return
    xs_poll "$XS_WAIT" message_box_gone "$back_to" ||
        fail "Enter did not close the message box, or the dialog under it went away too"
}
# The dialog is listed and the box is not, in one listing: a window that goes away while the
# windows are being listed can leave a listing short.
message_box_gone() {
    local list
    list=$(xs_windows)
    grep -q "^$1"$'\t' <<<"$list" && ! grep -q $'\t'"cobbleby\$" <<<"$list"
}
about_shown() { xs_window_titled "About Cobbleby" >/dev/null; }

xs_start || fail "no X session"
make_fixture

case $case_name in
caption)
    start_summary
    xs_screenshot "$outdir/e2e-caption.png" "$summary" || fail "no screenshot"
    xs_geometry "$summary"
    read -r shot_w shot_h < <(identify -format '%w %h\n' "$outdir/e2e-caption.png")
    { [ "$shot_w" -gt "$XS_W" ] && [ "$shot_h" -gt "$XS_H" ]; } ||
        fail "the screenshot is ${shot_w}x${shot_h}, smaller than the window with its frame"
    xs_key Escape
    expect_clean_exit
    ;;
caption-empty)
    # Started with an empty command line, it scans the current folder and ends with the path,
    # empty, as its caption: both title properties are empty, not the program's name.
    cd "$fixture" || fail "no fixture"
    xs_run "$program" || fail "could not start the program"
    cd - >/dev/null || fail "cannot go back"
    xs_wait_window "" || fail "no window with an empty caption; windows: $(xs_windows)"
    summary=$XS_WIN
    [ "$(title_properties "$summary")" = "|" ] ||
        fail "the title properties are $(title_properties "$summary"), not empty"
    xs_screenshot "$outdir/e2e-$case_name.png" "$summary" || fail "no screenshot"
    xs_focus "$summary" || fail "the summary window never got the keyboard focus"
    xs_key Escape
    expect_clean_exit
    ;;
first-moment)
    # The program is stopped in its first stage, over a folder of many files: the window is on
    # the screen already, painted (not left black) and captioned "Scanning....".
    make_many
    xs_run "$program" "$many" || fail "could not start the program"
    wait_lists_many "$XS_WAIT" || fail "the program was never seen listing the folder"
    kill -STOP "$XS_APP_PID"
    summary=$(xs_window_titled "Scanning....")
    if [ -z "$summary" ]; then
        windows=$(xs_windows)
        kill -CONT "$XS_APP_PID"
        fail "no window captioned \"Scanning....\" in the first stage; windows: $windows"
    fi
    titles=$(title_properties "$summary")
    xs_screenshot "$outdir/e2e-$case_name.png" "$summary"
    kill -CONT "$XS_APP_PID"
    [ "$titles" = '"Scanning...."|"Scanning...."' ] || fail "the title properties are $titles"
    # The client area, without the frame: lit, as the dialog's background is, and with text on it.
    xs_geometry "$summary" || fail "no geometry"
    xs_frame_extents "$summary" || fail "no frame"
    read -r mean colours < <(convert "$outdir/e2e-$case_name.png" \
        -crop "${XS_W}x${XS_H}+${XS_FL}+${XS_FT}" +repage -format '%[fx:mean] %k\n' info:)
    awk -v m="$mean" 'BEGIN { exit !(m > 0.5) }' ||
        fail "the window is dark in its first stage (mean $mean): not painted"
    [ "$colours" -gt 2 ] || fail "the window shows $colours colours in its first stage: no text"
    xs_wait_window "$many" || fail "no window captioned with the folder's path at the end"
    xs_focus "$summary" || fail "the summary window never got the keyboard focus"
    xs_key Escape
    expect_clean_exit
    ;;
key-escape | key-return | wm-alt-f4)
    start_summary
    case $case_name in
    key-escape) xs_key Escape ;;
    key-return) xs_key Return ;;
    # Alt+F4 is openbox's close binding: it asks the window to close as the close box does.
    wm-alt-f4) xs_key alt+F4 ;;
    esac
    expect_clean_exit
    ;;
wm-close-box)
    start_summary
    { xs_geometry "$summary" && xs_frame_extents "$summary"; } || fail "no frame around the window"
    # openbox's close box is the rightmost of the title bar's buttons, about 10 pixels square.
    xs_click_at $((XS_X + XS_W + XS_FR - 11)) $((XS_Y - XS_FT / 2 - 1)) 1 ||
        fail "could not click the close box"
    expect_clean_exit
    ;;
about-button-escape | about-button-ok | about-menu-return | about-tab-return)
    start_summary
    IFS=- read -r _ how closer <<<"$case_name"
    case $closer in
    escape) closer=Escape ;;
    return) closer=Return ;;
    esac
    open_about "$how"
    check_about_is_modal
    close_about "$closer"
    # A second opening gives a fresh box that works as the first did. The focus went back to
    # the control that had it, so after Tab the About... button has it still.
    [ "$how" = tab ] && how=focused
    open_about "$how"
    close_about Escape
    xs_key Escape
    expect_clean_exit
    ;;
help-summary)
    start_summary
    check_help "$summary"
    xs_focus "$summary" || fail "the focus did not return to the summary window"
    xs_key Escape
    expect_clean_exit
    ;;
help-about)
    start_summary
    open_about button
    xs_focus "$about" || fail "the About box never got the keyboard focus"
    check_help "$about"
    xs_poll 5 about_shown || fail "the About box closed with the message box"
    close_about Escape
    xs_key Escape
    expect_clean_exit
    ;;
menu-close)
    start_summary
    open_system_menu
    # From no selection: Up to the About entry, Up again over the separator to Close.
    xs_key Up Up Return
    expect_clean_exit
    ;;
menu-move)
    start_summary
    xs_geometry "$summary" || fail "no geometry"
    x0=$XS_X y0=$XS_Y
    open_system_menu
    # From no selection: Up to About, over the separator to Close, then to Move.
    xs_key Up Up Up Return
    xs_poll "$XS_WAIT" no_popup || fail "the menu stayed open"
    # The window manager now moves the window with the pointer until a click puts it down. It
    # takes the pointer over when it gets round to it, so the pointer goes in small steps until
    # the window follows.
    xs_poll "$XS_WAIT" nudge_and_moved || fail "the window did not follow the pointer after Move"
    xdotool click 1
    xs_geometry "$summary" || fail "no geometry"
    x1=$XS_X y1=$XS_Y
    xdotool mousemove_relative 40 40
    xs_poll 1 moved_from "$x1" "$y1" && fail "the window still followed the pointer after the click"
    xs_title_is "$summary" "$fixture" || fail "the summary window changed"
    xs_focus "$summary" || fail "the focus did not return to the summary window"
    xs_key Escape
    expect_clean_exit
    ;;
menu-shift-f10 | menu-key)
    # The two keys that open the system menu from the keyboard, whatever the window manager
    # does with Alt+Space.
    key=shift+F10
    [ "$case_name" = menu-key ] && key=Menu
    start_summary
    xs_key "$key"
    xs_poll "$XS_WAIT" has_popup || fail "no menu opened on $key"
    xs_key Escape
    xs_poll "$XS_WAIT" only_summary_left || fail "Esc did not close the menu"
    xs_poll 1 xs_dead "$XS_APP_PID" && fail "the Esc that closed the menu ended the program"
    xs_focus "$summary" || fail "the focus did not return to the summary window"
    xs_key Escape
    expect_clean_exit
    ;;
no-display | display-names-nothing)
    # The program says in one line what is missing and ends with status 1, without an abort.
    if [ "$case_name" = no-display ]; then
        want='cobbleby: cannot open display (DISPLAY is not set)'
        xs_run env -u DISPLAY "$program" "$fixture" || fail "could not start the program"
    else
        # A display number with no server behind it.
        n=93
        while [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
        want="cobbleby: cannot open display \":$n\""
        xs_run env DISPLAY=":$n" "$program" "$fixture" || fail "could not start the program"
    fi
    xs_wait_exit "$XS_WAIT" || fail "the program did not end"
    [ "$XS_APP_STATUS" -eq 1 ] || fail "exit status $XS_APP_STATUS, expected 1"
    [ "$(cat "$XS_TMP/app.log")" = "$want" ] || fail "the program did not say only: $want"
    xs_check_nothing_left || fail "something was left behind"
    ;;
closed-stderr)
    # Started with standard error closed, and a runtime folder the toolkit warns about, the
    # window still opens and works: the warning goes nowhere, never into the display
    # connection.
    mkdir -m 755 "$XS_TMP/public"
    start_summary env XDG_RUNTIME_DIR="$XS_TMP/public" sh -c 'exec "$@" 2>&-' sh
    xs_key Escape
    expect_clean_exit
    ;;
nothing-written)
    # Outside a session: no session bus named and none in a runtime folder, and no runtime
    # folder named. No bus launcher is started, from the system or from PATH; nothing is
    # written in the home folder or the temporary folder; nothing is said; nothing is left
    # running.
    mkdir -p "$XS_TMP/bin"
    printf '#!/bin/sh\ntouch "%s/launched"\nexit 1\n' "$XS_TMP" >"$XS_TMP/bin/dbus-launch"
    chmod +x "$XS_TMP/bin/dbus-launch"
    # A home and a temporary folder of the program's own, apart from the window manager's.
    mkdir -m 700 "$XS_TMP/apphome" "$XS_TMP/apptmp"
    # The system's own launcher, where it is installed, is found by its fixed path, not PATH:
    # one that runs after the program and not before was started by it.
    launchers_before=$(pgrep -x dbus-launch | sort)
    start_summary env -u DBUS_SESSION_BUS_ADDRESS -u XDG_RUNTIME_DIR PATH="$XS_TMP/bin:$PATH" \
        HOME="$XS_TMP/apphome" TMPDIR="$XS_TMP/apptmp"
    xs_key Escape
    expect_clean_exit
    [ ! -e "$XS_TMP/launched" ] || fail "a session bus launcher was started"
    started=$(comm -13 <(echo "$launchers_before") <(pgrep -x dbus-launch | sort))
    [ -z "$started" ] || fail "a session bus launcher was left running: $started"
    left=$(find "$XS_TMP/apphome" "$XS_TMP/apptmp" -mindepth 1 | head -5)
    [ -z "$left" ] || fail "written: $left"
    [ ! -s "$XS_TMP/app.log" ] || fail "the program wrote: $(head -3 "$XS_TMP/app.log")"
    ;;
copy)
    # Ctrl+C puts the report's nine lines on the X clipboard, where another program pastes
    # them from; the window stays as it was.
    make_fixture
    start_summary
    xs_key ctrl+c
    xs_poll "$XS_WAIT" clipboard_is_report || fail "the clipboard does not hold the report: $copied"
    xs_title_is "$summary" "$fixture" || fail "the summary window's caption changed"
    only_summary_left || fail "windows besides the summary: $(xs_windows)"
    xs_key Escape
    expect_clean_exit
    ;;
fewest-descriptors)
    # At the fewest descriptors the program accepts (16, the three standard ones among them),
    # the scan, the About box and the help message box all work. Descriptors this script
    # inherited are closed first, so that the program has the limit to itself. A sanitized
    # build gets two more for each of the find service's workers (at most 14 on a local disk):
    # as each worker's thread ends, the sanitizer checks its state's vtable through a pipe of
    # its own, and when the pipe cannot be made it reports a sound object as broken.
    fewest=16
    ldd "$program" 2>/dev/null | grep -q 'libasan\|libubsan' && fewest=$((16 + 2 * 14))
    start_summary prlimit --nofile=$fewest bash -c \
        'for f in /proc/$$/fd/*; do n=${f##*/}; [ "$n" -gt 2 ] && eval "exec $n>&-"; done; exec "$@"' bash
    open_about button
    close_about Escape
    check_help "$summary"
    xs_focus "$summary" || fail "the focus did not return to the summary window"
    xs_key Escape
    expect_clean_exit
    ;;
small-stack)
    # Under a stack limit of 128 KiB, soft and hard, the window runs on a thread with the
    # stack a walk needs; the toolkit works there as on the main thread.
    start_summary prlimit --stack=131072
    open_about button
    close_about Escape
    xs_key Escape
    expect_clean_exit
    [ ! -s "$XS_TMP/app.log" ] || fail "the program wrote: $(head -3 "$XS_TMP/app.log")"
    ;;
valgrind)
    command -v valgrind >/dev/null || {
        xs_log "SKIP: valgrind is not installed"
        exit 77
    }
    # Everything runs many times slower under memcheck.
    WAIT_DONE=120 XS_WAIT=60
    log="$outdir/valgrind.log"
    start_summary valgrind --tool=memcheck --error-exitcode=99 --leak-check=full \
        --errors-for-leak-kinds=definite --num-callers=30 --suppressions="$here/valgrind.supp" \
        --log-file="$log" ${VALGRIND_EXTRA:+"$VALGRIND_EXTRA"}
    # Beyond the scan, the About box and the help message box, so that their code runs too.
    open_about button
    close_about Escape
    check_help "$summary"
    xs_focus "$summary" || fail "the focus did not return to the summary window"
    xs_key Escape
    xs_wait_exit 120 || fail "the program did not end under valgrind"
    if [ "$XS_APP_STATUS" -ne 0 ]; then
        grep -A 30 -E '^==[0-9]+== (Invalid|Conditional|Use of|Syscall|Mismatched|Source and|.* definitely lost)' \
            "$log" | head -300 >&2
        fail "valgrind found errors (status $XS_APP_STATUS); the whole report is in $log"
    fi
    grep -q 'ERROR SUMMARY: 0 errors' "$log" || fail "valgrind's report has no clean summary: $log"
    xs_check_nothing_left || fail "something was left behind"
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
xs_log "ok"
