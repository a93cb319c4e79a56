#!/usr/bin/env bash
# Drives the real cobbleby.exe under Wine on a private X server, as a person would: one case
# per run, each with an X server and openbox of its own (tests/e2e/xsession.sh) and the run's
# Wine prefix (wine_session.sh).
#
#   run_e2e_wine.sh CASE SESSION_DIR PROGRAM OUTDIR
#   run_e2e_wine.sh --list          prints the cases, one a line
#
# openbox runs without key bindings, so that Alt+Space reaches the window and opens the
# system's own system menu, as it does on Windows. Screenshots go to OUTDIR.
set -uo pipefail

cases=(caption about-button about-menu about-mid-scan about-menu-mid-scan help help-mid-scan
    escape-mid-scan close-mid-scan escape-after copy)
if [ "${1:-}" = --list ]; then
    printf '%s\n' "${cases[@]}"
    exit 0
fi

here=$(cd "$(dirname "$0")" && pwd)
case_name=${1:?case}
session=${2:?the Wine session folder}
program=${3:?cobbleby.exe}
outdir=${4:?output folder}
export XS_LOG_PREFIX="wine e2e $case_name"
# Wine starts slower than a native program, the more so beside other tests.
export XS_WAIT=${XS_WAIT:-40}
# shellcheck source-path=SCRIPTDIR
. "$here/../e2e/xsession.sh"
mkdir -p "$outdir"

fail() {
    xs_log "FAIL: $*"
    if [ -n "${DISPLAY:-}" ] && [ -n "$XS_TMP" ]; then
        xs_log "windows: $(xs_windows | tr '\n\t' '; ')"
        xs_screenshot "$outdir/wine-e2e-$case_name-failure.png" 2>/dev/null &&
            xs_log "screen at the failure: $outdir/wine-e2e-$case_name-failure.png"
        [ -s "$XS_TMP/app.log" ] && sed 's/^/  program: /' "$XS_TMP/app.log" >&2
    fi
    exit 1
}
xs_stop_on_exit

xs_start || fail "no X session"
mkdir -p "$HOME/.config/openbox"
cat >"$HOME/.config/openbox/rc.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc"><keyboard></keyboard><mouse></mouse></openbox_config>
XML
openbox --reconfigure || fail "openbox did not take its configuration"

# The fixture: the end-to-end tree of the Linux runs, or for the cases that catch the scan
# under way, one with enough subfolders that the scan takes several seconds under Wine (each
# subfolder is a step of a few milliseconds there). How the command line is taken (quotes,
# blanks) is test_cmdline_win32's.
make_fixture() {
    fixture="$XS_TMP/Folder"
    xs_make_tree "$fixture" || fail "no fixture"
}
# make_slow_fixture [SUBFOLDERS]: 2,500 take a few seconds to scan; the cases that act one
# second into the scan take 5,000, so that on a fast machine the scan is still far from its end.
make_slow_fixture() {
    local count=${1:-2500}
    fixture="$XS_TMP/SlowFolder"
    mkdir -p "$fixture" || fail "no fixture"
    (cd "$fixture" && eval "mkdir s{1..$count} && touch s{1..$count}/f") || fail "no fixture"
}
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

start_program() {
    winpath=$(windows_path "$fixture")
    xs_run "$here/wine_session.sh" run-here "$session" "$program" "$winpath" ||
        fail "could not start the program"
}

# Waits for the summary window with the caption given and sets $summary to its id.
wait_summary() {
    xs_wait_window "$1" || fail "no window captioned \"$1\""
    summary=$XS_WIN
    xs_focus "$summary" || fail "the summary window never got the keyboard focus"
}

expect_clean_exit() {
    xs_wait_exit "$XS_WAIT" || fail "the program did not end"
    [ "$XS_APP_STATUS" -eq 0 ] || fail "exit status $XS_APP_STATUS, expected 0"
    local left
    left=$(xdotool search --onlyvisible --name '.' 2>/dev/null)
    [ -z "$left" ] || fail "windows left behind: $left"
}

expect_summary_alone() {
    xs_poll "$XS_WAIT" only_summary_left || fail "windows besides the summary: $(xs_windows)"
    xs_title_is "$summary" "$winpath" || fail "the summary window's caption changed"
}
only_summary_left() { [ "$(xs_windows | cut -f1)" = "$summary" ]; }
# The system menu is a popup of the program's, outside the window manager.
menu_open() { [ -n "$(xs_popups)" ]; }

# Fails unless the scan is still under way: the caption becomes the folder's path only when
# it has ended. A case that catches the scan under way checks this, so that it cannot pass on a
# machine fast enough to finish the scan first.
expect_scanning() {
    xs_title_is "$summary" "Scanning...." || fail "the scan had ended already: $*"
}
summary_gone() { [ -z "$(xs_windows)" ]; }
# Whether the clipboard's text, as a Windows program reads it, has the line given; the text is
# left in $text, its last line end kept.
copied_with() {
    text=$("$here/wine_session.sh" run-here "$session" "$COBBLEBY_WIN_CLIPBOARD_TEXT" && echo .)
    text=${text%.}
    grep -qxF -- "$1" <<<"$text"
}

close_about() {
    xs_focus "$about" || fail "the About box never got the focus"
    xs_key Escape
    expect_summary_alone
}

case $case_name in
caption)
    make_slow_fixture
    start_program
    wait_summary "Scanning...."
    xs_screenshot "$outdir/wine-scanning.png" "$summary"
    xs_wait_window "$winpath" || fail "the caption never became the folder's path"
    [ "$XS_WIN" = "$summary" ] || fail "the path came in another window"
    xs_screenshot "$outdir/wine-summary.png" "$summary"
    xs_key Return
    expect_clean_exit
    ;;
about-button | about-menu)
    make_fixture
    start_program
    wait_summary "$(windows_path "$fixture")"
    if [ "$case_name" = about-button ]; then
        # The figures are set in the same step as the caption, just after it: a moment for the
        # picture of the finished window.
        sleep 1
        xs_screenshot "$outdir/wine-summary-done.png" "$summary"
        # The About... button: 128, 114, 50 x 14 in a 185 x 135 dialog; aim at its middle.
        xs_click_in "$summary" 153 185 121 135 || fail "could not click the About... button"
    else
        # Alt+Space opens the system menu; Up from no selection picks its last entry, the
        # program's own.
        xs_key alt+space
        xs_poll "$XS_WAIT" menu_open || fail "Alt+Space opened no system menu"
        xs_key Up Return
    fi
    xs_wait_window "About Cobbleby" || fail "no window titled \"About Cobbleby\""
    about=$XS_WIN
    xs_screenshot "$outdir/wine-about.png" "$about"
    close_about
    xs_focus "$summary" || fail "the focus did not return to the summary window"
    xs_key Escape
    expect_clean_exit
    ;;
help)
    make_fixture
    start_program
    wait_summary "$(windows_path "$fixture")"
    xs_key F1
    xs_wait_window cobbleby || fail "no message box captioned \"cobbleby\""
    box=$XS_WIN
    xs_screenshot "$outdir/wine-help.png" "$box"
    xs_focus "$box" || fail "the message box never got the focus"
    xs_key Return
    expect_summary_alone
    xs_focus "$summary" || fail "the focus did not return to the summary window"
    xs_key Escape
    expect_clean_exit
    ;;
about-mid-scan | about-menu-mid-scan)
    # The About... button answers a click within a step, and the system menu its keys (the
    # scan waits for the menu); once the box is closed, the summary answers Esc as promptly.
    # (That the scan goes on behind the box is the window layer suite's to show.)
    make_slow_fixture 5000
    start_program
    wait_summary "Scanning...."
    sleep 1
    expect_scanning "before About was asked for"
    if [ "$case_name" = about-mid-scan ]; then
        xs_click_in "$summary" 153 185 121 135 || fail "could not click the About... button"
    else
        xs_key alt+space
        xs_poll 2 menu_open || fail "Alt+Space opened no system menu within 2 s"
        xs_key Up Return
    fi
    xs_wait_window "About Cobbleby" 2 || fail "the About box did not open within 2 s"
    about=$XS_WIN
    expect_scanning "when the About box opened"
    xs_focus "$about" || fail "the About box never got the focus"
    xs_key Escape
    xs_poll "$XS_WAIT" only_summary_left || fail "the About box did not close: $(xs_windows)"
    xs_focus "$summary" || fail "the focus did not return to the summary window"
    expect_scanning "when the About box had closed"
    xs_key Escape
    xs_poll 1 summary_gone || fail "the window was still there 1 s after Esc"
    expect_clean_exit
    ;;
help-mid-scan)
    # F1's message box answers Return within a step (the scan waits for it), and then the
    # summary answers Esc as promptly.
    make_slow_fixture 5000
    start_program
    wait_summary "Scanning...."
    sleep 1
    expect_scanning "before F1"
    xs_key F1
    xs_wait_window cobbleby 2 || fail "no message box within 2 s of F1"
    box=$XS_WIN
    xs_focus "$box" || fail "the message box never got the focus"
    xs_key Return
    xs_poll 1 only_summary_left || fail "the message box was still there 1 s after Return"
    xs_focus "$summary" || fail "the focus did not return to the summary window"
    expect_scanning "when the message box had closed"
    xs_key Escape
    xs_poll 1 summary_gone || fail "the window was still there 1 s after Esc"
    expect_clean_exit
    ;;
escape-mid-scan | close-mid-scan)
    # Esc, and Alt+F4 (the close box's command, SC_CLOSE), end the window within a step,
    # however much of the scan is left.
    key=Escape
    [ "$case_name" = close-mid-scan ] && key=alt+F4
    make_slow_fixture 5000
    start_program
    wait_summary "Scanning...."
    sleep 1
    expect_scanning "before $key"
    xs_key "$key"
    xs_poll 1 summary_gone || fail "the window was still there 1 s after $key"
    expect_clean_exit
    ;;
copy)
    # Ctrl+C pressed during the scan copies the nine fields as shown then: the caption
    # "Scanning...." and no totals yet. Ctrl+C after the scan copies the report's nine lines,
    # CR LF and all. The clipboard is read back by a Windows program of its own, until it holds
    # what the key put there.
    make_slow_fixture
    start_program
    wait_summary "Scanning...."
    expect_scanning "before Ctrl+C"
    xs_key ctrl+c
    xs_poll 2 copied_with $'name\tSlowFolder\r' ||
        fail "the clipboard does not hold the folder's name after Ctrl+C during the scan: $text"
    names=$(printf '%s' "$text" | tr -d '\r' | cut -f1 | tr '\n' ' ')
    [ "$names" = "name top_files top_k subfolders sub_files sub_k total_files total_k caption " ] ||
        fail "the copied lines are not the report's fields: $names"
    grep -qx $'caption\tScanning....\r' <<<"$text" ||
        fail "Ctrl+C during the scan was taken only once the scan was done: $text"
    grep -qx $'total_k\t\r' <<<"$text" || fail "totals copied before the scan was done: $text"
    xs_wait_window "$winpath" || fail "the caption never became the folder's path"
    xs_focus "$summary" || fail "the summary window lost the focus"
    "$here/wine_session.sh" run-here "$session" "$COBBLEBY_WIN_CLIPBOARD_TEXT" --empty ||
        fail "could not empty the clipboard"
    xs_key ctrl+c
    xs_poll "$XS_WAIT" copied_with $'total_files\t2500 \r' ||
        fail "the clipboard does not hold the totals after Ctrl+C at the end: $text"
    report=$("$here/wine_session.sh" run-here "$session" "$COBBLEBY_WIN_REPORT" "$winpath" &&
        echo .) || fail "the report did not run"
    [ "$text" = "${report%.}" ] || fail "the copied text is not the report's: $(od -c <<<"$text" | head -5)"
    xs_key Escape
    expect_clean_exit
    ;;
escape-after)
    make_fixture
    start_program
    wait_summary "$(windows_path "$fixture")"
    xs_key Escape
    expect_clean_exit
    ;;
*)
    fail "no case called $case_name"
    ;;
esac
xs_log "ok"
