#!/usr/bin/env bash
# The subscripts pane from the outside (run through scripts/xvfb-test.sh): the subscripts
# tool of the simulation tool bar shows the pane with the model's ranges, Alt+N opens the
# range dialog for a new range, which Ctrl+S then writes to the model file; Ctrl+Z takes it
# back and the next Ctrl+S leaves it out; pelgor-cli check passes on both files;
# screenshots of the pane and the dialog; the program then ends with status 0.
# usage: subscripts_session.sh PELGOR PELGOR_CLI MODEL [SHOTS_FOLDER]
set -u
. "$(dirname "$0")/../../app/tests/gui_session.sh"
pelgor=$1 cli=$2 model=$3 shots=${4:-$work}
use_private_home
mkdir -p "$work/models" "$shots"
cp "$model" "$work/models/ranges.mdl"
file=$work/models/ranges.mdl
shot() { import -window root "$shots/subscripts_session_$1.png" 2>/dev/null; }

start_window_manager
cd "$work/models"
open_in_pelgor ranges.mdl "$work/out.txt" "$work/err.txt" "$pelgor" "$file"
sleep 1
xdotool windowactivate --sync "$window" >/dev/null 2>&1
eval "$(xdotool getwindowgeometry --shell "$window")"
# the subscripts tool: the first of the tools after the output-window tools
xdotool mousemove $((X + 1078)) $((Y + 22)) click 1
sleep 1
shot pane
xdotool key alt+n
dialog=$(wait_for_window "^Subscript Range\$") || { shot no_dialog; fail "New range opened no range dialog"; }
xdotool windowactivate --sync "$dialog" >/dev/null 2>&1
xdotool type --delay 20 "shore"
xdotool key Tab
xdotool type --delay 20 "north, south"
sleep 0.3
shot dialog
xdotool key Return
for i in $(seq 1 25); do xdotool search --onlyvisible --name "^Subscript Range\$" >/dev/null 2>&1 || break; sleep 0.2; done
xdotool search --onlyvisible --name "^Subscript Range\$" >/dev/null 2>&1 && { shot dialog_stays; fail "the range dialog stayed open"; }
save_with_ctrl_s "$file" || fail "Ctrl+S wrote nothing"
grep -q "^shore" "$file" || fail "the new range is not in the file"
"$cli" check "$file" >/dev/null 2>&1 || fail "pelgor-cli check refuses the model with the new range"
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key ctrl+z
sleep 0.5
save_with_ctrl_s "$file" || fail "Ctrl+S after Ctrl+Z wrote nothing"
grep -q "^shore" "$file" && fail "Ctrl+Z left the new range in the model"
"$cli" check "$file" >/dev/null 2>&1 || fail "pelgor-cli check refuses the model after Ctrl+Z"
close_window "$window" "$pid" || fail "still running 10 s after Alt+F4"
wait "$pid" || fail "exit status $?"
echo PASS
