# Sourced by the GUI test scripts (run through scripts/xvfb-test.sh): the private work
# folder, a private home, a recording opener, a failure that ends a still-running pelgor,
# the window manager, starting pelgor and finding its window, waiting for another window,
# for a dialog in front of the main one or for the main window's title, opening the
# simulation control dialog, waiting for a run to end, closing a window, and the fixed
# parts of a model text.
work=${PELGOR_TEST_WORK_DIR:?run me through scripts/xvfb-test.sh}
pid=

fail() { echo "FAIL: $*"; [ -n "${pid:-}" ] && kill -9 "$pid" 2>/dev/null; exit 1; }

# use_private_home: the program's settings, data and cache go below the work folder, so no
# test reads or changes the user's own.
use_private_home() {
    export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data XDG_CACHE_HOME=$work/home/cache
    mkdir -p "$XDG_CONFIG_HOME"
}

# use_recording_opener FILE: the desktop's opener of files and addresses becomes a script
# that appends what it is given to FILE, a line each.
use_recording_opener() {
    cat >"$work/opener.sh" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$1" >> '$1'
SCRIPT
    chmod +x "$work/opener.sh"
    export PELGOR_LINK_OPENER=$work/opener.sh
}

# Keys are sent to the focused window, so the tests need a window manager; it ends with the
# script.
start_window_manager() {
    openbox >/dev/null 2>&1 &
    wm=$!
    trap 'kill $wm 2>/dev/null' EXIT
    sleep 0.5
}

# open_in_pelgor TITLE OUT ERR PELGOR [ARGS...]: starts pelgor with ARGS, its standard output
# to OUT and standard error to ERR, and waits up to 20 s for a visible window whose title
# holds TITLE; sets pid and window, fails when no such window appears.
open_in_pelgor() {
    local title=$1 out=$2 err=$3
    shift 3
    if [ "$out" = "$err" ]; then "$@" >"$out" 2>&1 & else "$@" >"$out" 2>"$err" & fi
    pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name "$title" | head -1)
    [ -n "$window" ] || fail "no window titled with $title"
}

# wait_for_window PATTERN: prints the first visible window whose title matches PATTERN (a
# regular expression: anchor it with ^ and $ for an exact title), waiting up to 10 s;
# returns 1 when none appears.
wait_for_window() {
    local w i
    for i in $(seq 1 50); do
        w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
        [ -n "$w" ] && { echo "$w"; return 0; }
        sleep 0.2
    done
    return 1
}

# other_window_up: waits up to 10 s until the active window is not the main one ($window),
# as when a dialog has opened in front of it; returns 1 when none has.
other_window_up() {
    local i
    for i in $(seq 1 50); do
        [ "$(xdotool getactivewindow 2>/dev/null)" != "$window" ] && return 0
        sleep 0.2
    done
    return 1
}

# wait_title TEXT [TENTHS]: waits up to TENTHS tenths of a second (10 s when not given) for
# the main window's title to hold TEXT; returns 1 when it does not.
wait_title() {
    local i
    for i in $(seq 1 $(( ${2:-100} / 2 ))); do
        xdotool getwindowname "$window" 2>/dev/null | grep -q -F "$1" && return 0
        sleep 0.2
    done
    return 1
}

# open_simulation_control: Simulate > Simulation control, the menu's first item, on the main
# window; sets dialog to the dialog, activated, and fails when none opens. The menu is asked
# up to three times, as the key may reach the window before it has the focus.
open_simulation_control() {
    local attempt
    dialog=
    for attempt in 1 2 3; do
        xdotool windowactivate --sync "$window" >/dev/null 2>&1
        xdotool key alt+s
        sleep 0.5
        xdotool key Return
        dialog=$(timeout 5 xdotool search --sync --onlyvisible --name "^Simulate\$" 2>/dev/null | head -1)
        [ -n "$dialog" ] && break
    done
    [ -n "$dialog" ] || fail "the Simulate menu opened no simulation control dialog"
    xdotool windowactivate --sync "$dialog" >/dev/null 2>&1
    sleep 0.5
}

# wait_for_run_file FILE TITLE: waits up to 20 s until FILE exists and no visible window is
# titled TITLE (the run's progress window, or the dialog that started the run), so the run
# has ended; returns 1 when FILE is still missing.
wait_for_run_file() {
    local i
    for i in $(seq 1 100); do
        [ -f "$1" ] && ! xdotool search --onlyvisible --name "^$2\$" >/dev/null 2>&1 && return 0
        sleep 0.2
    done
    [ -f "$1" ]
}

# close_window WINDOW PID presses Alt+F4 on the window and waits up to 10 s for the program
# to end; it returns 1 when the program is still running. On a busy machine the window
# manager may not have given the window the focus in time and the key goes nowhere, so the
# key is pressed again every 2 s.
close_window() {
    local window=$1 pid=$2 i
    for i in $(seq 0 49); do
        if [ $((i % 10)) = 0 ]; then
            xdotool windowactivate --sync "$window" >/dev/null 2>&1
            xdotool key alt+F4
        fi
        sleep 0.2
        kill -0 "$pid" 2>/dev/null || return 0
    done
    return 1
}

# close_message_window: the message window, opened by the engine's first message (a model
# with errors reports them as it opens), is closed with Alt+F4 when it shows; waits up to
# 10 s for it to go and returns 1 when it stays.
close_message_window() {
    local w i
    w=$(xdotool search --onlyvisible --name "^Messages: " 2>/dev/null | head -1)
    [ -n "$w" ] || return 0
    for i in $(seq 0 49); do
        if [ $((i % 10)) = 0 ]; then
            xdotool windowactivate --sync "$w" >/dev/null 2>&1
            xdotool key alt+F4
        fi
        sleep 0.2
        xdotool search --onlyvisible --name "^Messages: " >/dev/null 2>&1 || return 0
    done
    return 1
}

# save_with_ctrl_s FILE: Ctrl+S in the main window, then up to 10 s for FILE to be written
# (it is backdated first, so a write shows in its time); false when nothing was written.
save_with_ctrl_s() {
    local i
    touch -d "2000-01-01" "$1"
    xdotool windowactivate --sync "$window" >/dev/null 2>&1
    xdotool key ctrl+s
    for i in $(seq 1 50); do [ "$(stat -c %Y "$1")" -gt 946771200 ] && return 0; sleep 0.2; done
    return 1
}

# model_time_bounds UNIT FINAL: the time settings of a model text, in UNIT, from 0 to FINAL
# in steps of 1, saved every step.
model_time_bounds() {
    printf 'INITIAL TIME = 0\n\t~\t%s\n\t~\t\t|\n\nFINAL TIME = %s\n\t~\t%s\n\t~\t\t|\n\n' "$1" "$2" "$1"
    printf 'TIME STEP = 1\n\t~\t%s\n\t~\t\t|\n\nSAVEPER = TIME STEP\n\t~\t%s\n\t~\t\t|\n\n' "$1" "$1"
}

# sketch_view: the sketch section of a model text with one view, its objects the lines of
# standard input.
sketch_view() {
    printf '%s\n' '\\\---/// Sketch information - do not modify anything except names' \
        'V300  Do not put anything below this section - it will be ignored' '*View 1' \
        '$192-192-192,0,Pelgor Sans|12||0-0-0|0-0-0|0-0-255|-1--1--1|-1--1--1|96,96,100,0'
    cat
    printf '%s\n' '///---\\\'
}
