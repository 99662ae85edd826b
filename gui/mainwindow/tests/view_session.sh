#!/usr/bin/env bash
# Hidden and linked views and presentation mode seen from outside, under a private X server
# with a window manager (run through scripts/xvfb-test.sh): the second of three views is
# hidden and the third linked to it through the View menu, Ctrl+S writes both into the
# views' lines, F11 shows the sketch alone until Escape or F11 again, the model opened
# again saves the same flags, and Reorder Views moves the hidden view first with the link
# kept. Alt+F4 ends with status 0. Screenshots go to SHOTS.
# usage: view_session.sh PELGOR MODEL SHOTS
set -u
. "$(dirname "$0")/../../app/tests/gui_session.sh"
pelgor=$(realpath "$1") model=$2 shots=$3
mkdir -p "$shots"
cp "$model" "$work/views.mdl"
shot() { import -window root "$shots/views-$1.png"; }

# the last number of each view's "$" line: its flags
view_flags() { sed -n 's/^\$.*,\([0-9]*\)$/\1/p' "$work/views.mdl" | tr '\n' ' '; }

# view_menu KEYS...: opens the View menu of the main window and presses KEYS (mnemonics)
view_menu() {
    xdotool windowactivate --sync "$window" >/dev/null 2>&1
    xdotool key alt+v
    sleep 0.5
    xdotool key "$@"
    sleep 0.5
}

start_window_manager
open_in_pelgor "views.mdl" "$work/out.txt" "$work/err.txt" "$pelgor" "$work/views.mdl"
sleep 1
[ "$(view_flags)" = "2 2 2 " ] || fail "the fixture's views are not all shown and unlinked: $(view_flags)"

# View > Next View, View > Hide This View
view_menu n
view_menu h
# View > Next View, View > Linked Views: "(none)", then the hidden view
view_menu n
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key alt+v
sleep 0.5
# "Show All &Levels" shares the mnemonic: the second l selects the submenu, Right opens it
xdotool key l l Right
sleep 0.5
shot linked-menu
xdotool key Down Return
sleep 0.5
save_with_ctrl_s "$work/views.mdl" || fail "Ctrl+S wrote nothing"
[ "$(view_flags)" = "2 3 0 " ] || fail "saved view flags are $(view_flags), not 2 3 0"
shot saved

# presentation: F11 starts, Escape ends; F11 again both ways
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key F11
show=$(wait_for_window "^Pelgor Presentation\$") || { shot no-presentation; fail "F11 showed no presentation"; }
sleep 1
shot presentation
geometry=$(xdotool getwindowgeometry "$show" | sed -n 's/.*Geometry: //p')
screen=$(xdotool getdisplaygeometry | tr ' ' x)
[ "$geometry" = "$screen" ] || fail "the presentation is $geometry, the screen $screen"
xdotool key Escape
sleep 1
xdotool search --onlyvisible --name "^Pelgor Presentation\$" >/dev/null 2>&1 && fail "Escape left the presentation up"
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key F11
show=$(wait_for_window "^Pelgor Presentation\$") || fail "the second F11 showed no presentation"
sleep 0.5
xdotool key F11
sleep 1
xdotool search --onlyvisible --name "^Pelgor Presentation\$" >/dev/null 2>&1 && fail "F11 left the presentation up"
shot after-presentation

close_window "$window" "$pid" || fail "still running 10 s after Alt+F4"
wait "$pid"
status=$?
pid=
[ $status = 0 ] || fail "exit status $status"

# opened again: saved once more, the flags are the same
open_in_pelgor "views.mdl" "$work/out2.txt" "$work/err2.txt" "$pelgor" "$work/views.mdl"
sleep 1
save_with_ctrl_s "$work/views.mdl" || fail "Ctrl+S after opening again wrote nothing"
[ "$(view_flags)" = "2 3 0 " ] || fail "view flags after opening again are $(view_flags), not 2 3 0"
view_menu
shot reopened-view-menu
xdotool key Escape
sleep 0.3

# View > Reorder Views ("Zoom &Out" shares the mnemonic): the hidden view moved up first;
# the linked view keeps its link
view_menu o o Return
order=$(wait_for_window "^Reorder Views\$") || { shot no-reorder; fail "Reorder Views opened no dialog"; }
xdotool windowactivate --sync "$order" >/dev/null 2>&1
xdotool key Down alt+u
sleep 0.5
shot reorder
xdotool key Return
sleep 0.5
save_with_ctrl_s "$work/views.mdl" || fail "Ctrl+S after reordering wrote nothing"
names=$(sed -n 's/^\*//p' "$work/views.mdl" | tr '\n' ' ')
[ "$names" = "Background Stocks Rate " ] || fail "views saved in the order $names"
[ "$(view_flags)" = "3 2 0 " ] || fail "view flags after reordering are $(view_flags), not 3 2 0"
close_window "$window" "$pid" || fail "still running 10 s after Alt+F4"
wait "$pid"
status=$?
pid=
[ $status = 0 ] || fail "exit status $status"
echo PASS
