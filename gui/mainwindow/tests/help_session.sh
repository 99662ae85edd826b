#!/usr/bin/env bash
# The documentation pages from outside, with DocumentationAddress in the settings file on
# disk: Help > Help Topics, Read Me and Web Page, the equation editor's help buttons (name,
# units, type), "Help on SIN" from the equation text's pop-up menu, the help button of the
# syntax-error pane after Model > Check Model, and the Reform and Clean dialog's Help, which
# leaves the dialog open. Each hands its page to the desktop's opener, here a script that
# records it. Screenshots go to SHOTS.
# usage: help_session.sh PELGOR SHOTS   (run through scripts/xvfb-test.sh)
set -u
. "$(dirname "$0")/../../app/tests/gui_session.sh"
pelgor=$1 shots=$2
mkdir -p "$work/models" "$shots"
use_private_home
# no slash at the end: the pages are put below it all the same
printf '[pelgor]\nCheckForUpdatesOnStartup=1,1\nDarkMode=0\nDocumentationAddress=file:///docs\n' >"$PELGORHOME/.pelnil.ini"
opened=$work/opened.txt
use_recording_opener "$opened"
model=$work/models/wave.mdl
{
    printf '{UTF-8}\nwave = SIN(TIME)\n\t~\tDmnl\n\t~\t\t|\n\n'
    printf 'INITIAL TIME = 0 ~ Month ~|\nFINAL TIME = 10 ~ Month ~|\nTIME STEP = 1 ~ Month ~|\nSAVEPER = TIME STEP ~ Month ~|\n'
    printf '\\\\\\---/// Sketch information - do not modify anything except names\n'
    printf 'V300  Do not put anything below this section - it will be ignored\n*View 1\n'
    printf '$192-192-192,0,Pelgor Sans|12||0-0-0|0-0-0|0-0-255|-1--1--1|-1--1--1|96,96,100,0\n'
    printf '10,1,wave,1000,400,40,11,8,3,0,0,0,0,0,0,0,0,0,0,0,0\n///---\\\\\\\n'
} >"$model"

# expect_page PAGE: waits up to 5 s for the opener's next line to be the address below the
# documentation address
pages=0
expect_page() {
    local i line
    pages=$((pages + 1))
    for i in $(seq 1 25); do
        line=$(sed -n "${pages}p" "$opened" 2>/dev/null)
        [ -n "$line" ] && break
        sleep 0.2
    done
    [ "$line" = "file:///docs/$1" ] || { import -window root "$shots/help-failed-$pages.png"; fail "page $pages: '$line', not $1"; }
}

start_window_manager
open_in_pelgor wave.mdl "$work/out.txt" "$work/out.txt" "$pelgor" "$model"
sleep 1
xdotool windowactivate --sync "$window" >/dev/null 2>&1
eval "$(xdotool getwindowgeometry --shell "$window")"
ox=$((X + 38)) oy=$((Y + 87))

# Help menu: its first three items, each the first one chosen after going down
help_item() {
    xdotool windowactivate --sync "$window" >/dev/null 2>&1
    xdotool key alt+h
    sleep 0.5
    [ "$1" -gt 0 ] && for i in $(seq 1 "$1"); do xdotool key Down; sleep 0.1; done
    [ "$1" = 0 ] && import -window root "$shots/help-menu.png"
    xdotool key Return
}
help_item 0
expect_page index.html
help_item 1
expect_page readme.html
help_item 2
expect_page ""

# the equation tool on wave opens the editor pane; the help buttons at the right of the
# name, of the units and of the type
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key t
sleep 0.3
xdotool mousemove $((ox + 1000)) $((oy + 400)) click 1
editor=$(wait_for_window "^Equation Editor\$") || fail "the equation tool opened no editor"
sleep 1
eval "$(xdotool getwindowgeometry --shell --prefix E "$editor")"
import -window root "$shots/help-editor.png"
xdotool mousemove $((EX + 733)) $((EY + 48)) click 1
expect_page documentation/ref_variable_names.html
xdotool mousemove $((EX + 733)) $((EY + 93)) click 1
expect_page documentation/ref_units_check.html
xdotool mousemove $((EX + 732)) $((EY + 224)) click 1
expect_page documentation/ref_variable_types.html
# SIN selected by a double click, then the pop-up menu's first item
xdotool mousemove $((EX + 42)) $((EY + 323)) click --repeat 2 1
sleep 0.5
xdotool click 3
sleep 0.7
import -window root "$shots/help-keyword-menu.png"
xdotool key Down Return
expect_page documentation/fn_sin.html

# Model > Check Model shows the syntax-error pane at the right; its help button
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key alt+m
sleep 0.5
xdotool key c
sleep 1.5
import -window root "$shots/help-syntax-pane.png"
xdotool mousemove $((X + WIDTH - 35)) $((Y + 180)) click 1
expect_page documentation/

# Model > Reform and Clean...: Help opens its page and the dialog stays until Cancel
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key alt+m
sleep 0.5
xdotool key r
reform=$(wait_for_window "^Reform and Clean\$") || fail "Reform and Clean opened no dialog"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell --prefix R "$reform")"
xdotool mousemove $((RX + 59)) $((RY + 156)) click 1
expect_page documentation/reform_clean.html
sleep 0.5
xdotool search --onlyvisible --name "^Reform and Clean\$" >/dev/null 2>&1 || fail "Help closed the Reform and Clean dialog"
import -window root "$shots/help-reform.png"
xdotool mousemove $((RX + 552)) $((RY + 156)) click 1
sleep 0.5

close_window "$window" "$pid" || fail "still running 10 s after Alt+F4"
wait "$pid" || fail "exit status $?"
[ "$(wc -l <"$opened")" = "$pages" ] || fail "more pages opened than asked for: $(cat "$opened")"
echo "help pages: $pages opened through the recorder"
