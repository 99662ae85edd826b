#!/usr/bin/env bash
# The spread of a sensitivity run from outside: the simulation control's Sensitivity page
# names a grid over the growth rate (0, 0.1 and 0.2) and a save list, its Sensitivity
# button runs it; with Stock the workbench variable, Simulate > Sensitivity Graph opens the
# graph of its bounds and Simulate > Sensitivity Statistics the table at FINAL TIME, which,
# saved with Ctrl+S, holds the statistics of Stock over the three simulations (100, 121 and
# 144 at year 2). Screenshots go to SHOTS.
# usage: sensitivity_spread_session.sh PELGOR SHOTS   (run through scripts/xvfb-test.sh)
set -u
. "$(dirname "$0")/../../app/tests/gui_session.sh"
pelgor=$1 shots=$2
use_private_home
folder=$work/models
mkdir -p "$folder" "$shots"
{
    printf '{UTF-8}\nStock = INTEG(growth rate * Stock, 100) ~ widgets ~ |\n'
    printf 'Twice = 2 * Stock ~ widgets ~ |\ngrowth rate = 0.1 ~ 1/Year ~ |\n'
    printf 'INITIAL TIME = 0 ~ Year ~ |\nFINAL TIME = 2 ~ Year ~ |\nSAVEPER = 1 ~ Year ~ |\nTIME STEP = 1 ~ Year ~ |\n'
    printf '\\\\\\---/// Sketch information - do not modify anything except names\n'
    printf 'V300  Do not put anything below this section - it will be ignored\n*View 1\n'
    printf '$192-192-192,0,Pelgor Sans|12||0-0-0|0-0-0|0-0-255|-1--1--1|-1--1--1|96,96,100,0\n'
    printf '10,1,Stock,900,300,40,20,3,3,0,0,0,0,0,0,0,0,0,0,0,0\n'
    printf '10,2,growth rate,900,450,40,11,8,3,0,0,0,0,0,0,0,0,0,0,0,0\n///---\\\\\\\n'
} >"$folder/growth.mdl"
printf '3,G,1234,,0\ngrowth rate=VECTOR(0,0.2,0.1)\n' >"$folder/grid.ysc"
printf 'Stock\nTwice\n' >"$folder/keep.lst"

start_window_manager
open_in_pelgor growth.mdl "$work/out.txt" "$work/out.txt" "$pelgor" "$folder/growth.mdl"
sleep 1
xdotool windowactivate --sync "$window" >/dev/null 2>&1
eval "$(xdotool getwindowgeometry --shell "$window")"
ox=$((X + 38)) oy=$((Y + 87))

# the Sensitivity page (fifth in the dialog's list): both names typed, then its button
open_simulation_control
eval "$(xdotool getwindowgeometry --shell --prefix D "$dialog")"
xdotool mousemove $((DX + 65)) $((DY + 256)) click 1
sleep 0.5
xdotool mousemove $((DX + 487)) $((DY + 37)) click 1
xdotool type --delay 20 "grid.ysc"
xdotool mousemove $((DX + 487)) $((DY + 83)) click 1
xdotool type --delay 20 "keep.lst"
sleep 0.3
import -window root "$shots/spread-page.png"
xdotool mousemove $((DX + 454)) $((DY + 477)) click 1
wait_for_run_file "$folder/Current.ydfx" "Simulate" || { import -window root "$shots/spread-failed.png"; fail "the sensitivity run wrote no run file"; }
sleep 2
xdotool search --onlyvisible --name "^Messages: " >/dev/null 2>&1 && { import -window root "$shots/spread-failed.png"; fail "the sensitivity run reported: $(cat "$work/out.txt")"; }

# Stock (at (900, 300) of the sketch) becomes the workbench variable
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool mousemove $((ox + 900)) $((oy + 300)) click 1
sleep 0.5

# simulate_item DOWNS: the Simulate menu's item that many below its first
simulate_item() {
    xdotool windowactivate --sync "$window" >/dev/null 2>&1
    xdotool key alt+s
    sleep 0.5
    for i in $(seq 1 "$1"); do xdotool key Down; sleep 0.1; done
    xdotool key Return
}
simulate_item 2
graph=$(wait_for_window "^Sensitivity: Stock\$") || { import -window root "$shots/spread-failed.png"; fail "Sensitivity Graph opened no window"; }
xdotool windowmove "$graph" 900 100
sleep 1
import -window root "$shots/spread-graph.png"

simulate_item 3
table=$(wait_for_window "^Statistics of ") || { import -window root "$shots/spread-failed.png"; fail "Sensitivity Statistics opened no window"; }
xdotool windowmove "$table" 100 700
sleep 1
import -window root "$shots/spread-statistics.png"
xdotool windowactivate --sync "$table" >/dev/null 2>&1
xdotool key ctrl+s
other_window_up || fail "Ctrl+S on the statistics opened no file dialog"
sleep 1
xdotool key ctrl+a
xdotool type --delay 20 "spread.txt"
sleep 0.5
xdotool key Return
for i in $(seq 1 50); do [ -s "$folder/spread.txt" ] && break; sleep 0.2; done
[ -s "$folder/spread.txt" ] || fail "the statistics were not saved"
grep -q "^Time 2" "$folder/spread.txt" || fail "no heading row at FINAL TIME: $(cat "$folder/spread.txt")"
# count, minimum, maximum, mean, median, then the spread and the percentiles
row=$(grep "^Stock : Current" "$folder/spread.txt" | cut -f2-6)
[ "$row" = "$(printf '3\t100\t144\t121.667\t121')" ] || fail "the statistics of Stock: $(grep "^Stock" "$folder/spread.txt")"

# the page's names changed the model: it is saved before the end
save_with_ctrl_s "$folder/growth.mdl" || fail "the model was not saved"
close_window "$window" "$pid" || { import -window root "$shots/spread-failed.png"; fail "still running 10 s after Alt+F4"; }
wait "$pid" || fail "exit status $?"
echo "sensitivity spread: the graph and the statistics of Stock over 3 simulations"
