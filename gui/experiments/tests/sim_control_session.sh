#!/usr/bin/env bash
# The simulation control dialog from the outside (run through scripts/xvfb-test.sh): the
# Simulate menu opens it, the run name (completed to .ydfx when the field loses the focus),
# comment and integration method are changed with mouse and keys, Save stores them, Cancel
# closes the dialog and Ctrl+S writes them to the model file's settings lines; the program
# then ends with status 0.
# usage: sim_control_session.sh PELGOR MODEL [SHOTS_FOLDER]
set -u
. "$(dirname "$0")/../../app/tests/gui_session.sh"
pelgor=$1 model=$2 shots=${3:-$work}
use_private_home
mkdir -p "$work/models" "$shots"
cp "$model" "$work/models/model.mdl"
start_window_manager
open_in_pelgor "model.mdl" "$work/out.txt" "$work/out.txt" "$pelgor" "$work/models/model.mdl"
sleep 1

open_simulation_control
click() { xdotool mousemove --window "$dialog" "$1" "$2" click 1; sleep 0.3; }

# run information page: run name and comment (positions of the dialog's 96 dpi layout)
click 420 49
xdotool key ctrl+a
xdotool type --delay 20 "e2e_run"
click 440 200
xdotool key ctrl+a
xdotool type --delay 20 "end to end comment"
import -window "$dialog" "$shots/sim_control_session_run_info.png" 2>/dev/null
# integration page: the method above the shown one (Euler above RK4 Auto)
click 66 100
click 540 49
xdotool key Up Return
sleep 0.3
import -window "$dialog" "$shots/sim_control_session_integration.png" 2>/dev/null
# Save, then Cancel closes the dialog: the button row is centred under the book, whose
# width follows the widest page
eval "$(xdotool getwindowgeometry --shell "$dialog")"
row_shift=$(( (WIDTH - 986) / 2 ))
click $((792 + row_shift)) $((HEIGHT - 28))
click $((887 + row_shift)) $((HEIGHT - 28))
for i in $(seq 1 25); do
    xdotool search --onlyvisible --name "^Simulate\$" >/dev/null 2>&1 || break
    sleep 0.2
done
xdotool search --onlyvisible --name "^Simulate\$" >/dev/null 2>&1 && fail "Cancel left the dialog open"

touch -d "2000-01-01" "$work/models/model.mdl"
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key ctrl+s
saved=0
for i in $(seq 1 50); do
    [ "$(stat -c %Y "$work/models/model.mdl")" -gt 946771200 ] && { saved=1; break; }
    sleep 0.2
done
[ $saved = 1 ] || fail "Ctrl+S wrote nothing"
close_window "$window" "$pid" || fail "still running 10 s after Alt+F4"
wait "$pid" || fail "exit status $?"

settings=$(sed -n $'/^:L\x7f<%^E!@/,$p' "$work/models/model.mdl")
grep -q "^9:e2e_run.ydfx\$" <<<"$settings" || fail "run name not stored: $(grep '^9:' <<<"$settings")"
grep -q "^21:end to end comment\$" <<<"$settings" || fail "comment not stored: $(grep '^21:' <<<"$settings")"
grep -q "^15:[0-9]*,[0-9]*,[0-9]*,0," <<<"$settings" || fail "integration not Euler: $(grep '^15:' <<<"$settings")"
echo PASS
