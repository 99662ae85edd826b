#!/usr/bin/env bash
# Live mode from the outside: Start Live Simulation puts sliders under the constants, a drag
# on the production rate slider re-simulates, Left keys take it down to its minimum -100 and
# fifty Right keys (a hundredth of the range each) set it to 50, Save
# Live Run writes the live run under a chosen name, and its last Inventory equals pelgor-cli's
# run of the model with production rate 50; Stop Live Simulation and Alt+F4 end cleanly
# (run through scripts/xvfb-test.sh).
# usage: live_mode.sh PELGOR PELGOR_CLI MODEL [SHOTS_FOLDER]
set -u
. "$(dirname "$0")/gui_session.sh"
pelgor=$1 cli=$(realpath "$2") model=$3 shots=${4:-$work}
use_private_home
mkdir -p "$work/gui" "$work/cli" "$shots"
PELGORHOME=$work/home "$cli" save "$model" "$work/gui/model.mdl" >/dev/null || fail "fixture not written"
sed 's/^production rate = 20$/production rate = 50/' "$model" > "$work/cli/model.mdl"
grep -q '^production rate = 50$' "$work/cli/model.mdl" || fail "the constant of the fixture was not changed"

start_window_manager
open_in_pelgor "model.mdl" "$work/out.txt" "$work/out.txt" "$pelgor" "$work/gui/model.mdl"
sleep 1

# Simulate > Start Live Simulation; the wait window comes and goes, the live tools appear
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key alt+s
sleep 0.5
xdotool key l
sleep 2
xdotool search --onlyvisible --name "^Live Simulation\$" >/dev/null 2>&1 && sleep 2

import -window root "$shots/live-before.png" 2>/dev/null || fail "no screenshot before the drag"

# The production rate slider: the word sits at (270, 330) of the sketch, its track (110 wide)
# 2 below its box (bottom 341), 13 high; the sketch's origin in the window is found from the
# window's place.
eval "$(xdotool getwindowgeometry --shell "$window")"
ox=$((X + 38)) oy=$((Y + 87))
track_y=$((oy + 343 + 4))
bead_x=$((ox + 215 + 44))  # 20 in -100 to 200
xdotool mousemove "$bead_x" "$track_y"
sleep 0.3
xdotool mousedown 1
for dx in 4 8 12 16 20 24 28; do
    xdotool mousemove "$((bead_x + dx))" "$track_y"
    sleep 0.1
done
xdotool mouseup 1
sleep 2
import -window root "$shots/live-after.png" 2>/dev/null || fail "no screenshot after the drag"

# the dragged slider is the current one: Left stops at the minimum (the drag left it below
# 100, 67 steps of 3 from there), then fifty steps of a hundredth of the range make it 50
for i in $(seq 1 70); do xdotool key Left; sleep 0.02; done
for i in $(seq 1 50); do xdotool key Right; sleep 0.02; done
sleep 2

# Simulate > Save Live Run, into saved.ydfx
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key alt+s
sleep 0.5
xdotool key v
other_window_up || fail "Save Live Run opened no file dialog"
sleep 0.5
# the dialog opens in the model's folder
xdotool key ctrl+a
xdotool type --delay 20 "saved.ydfx"
sleep 0.5
xdotool key Return
for i in $(seq 1 100); do
    [ -f "$work/gui/saved.ydfx" ] && break
    sleep 0.2
done
[ -f "$work/gui/saved.ydfx" ] || { import -window root "$shots/live-save-failed.png"; fail "Save Live Run wrote no file: $(ls $work/gui)"; }
sleep 1
PELGORHOME=$work/home "$cli" table "$work/gui/saved.ydfx" "$work/gui.tab" >/dev/null || fail "the saved live run does not read"
(cd "$work/cli" && PELGORHOME=$work/home "$cli" run model.mdl --table "$work/cli.tab" >/dev/null) || fail "pelgor-cli run failed"
# the whole Inventory column, its last value the run's final value
inventory() {
    awk -F'\t' 'NR == 1 { for (i = 1; i <= NF; i++) if ($i == "Inventory") c = i; next } { printf "%s ", $c }' "$1"
}
gui_inventory=$(inventory "$work/gui.tab") cli_inventory=$(inventory "$work/cli.tab")
[ -n "$cli_inventory" ] && [ "$gui_inventory" = "$cli_inventory" ] ||
    fail "Inventory of the saved live run: $gui_inventory; pelgor-cli: $cli_inventory"
gui_final=${gui_inventory% }
gui_final=${gui_final##* }

# Simulate > Stop Live Simulation, then the program ends cleanly
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key alt+s
sleep 0.5
xdotool key t
sleep 2
close_window "$window" "$pid" || fail "still running 10 s after Alt+F4"
wait "$pid" || fail "exit status $?"
echo "live mode: final Inventory $gui_final as pelgor-cli's"
