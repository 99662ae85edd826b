#!/usr/bin/env bash
# The Graph and Table tools in live mode, from outside: with Inventory the workbench
# variable, Simulate > Start Live Simulation, then the analysis tool bar's Graph (Ctrl+1)
# and Table (Ctrl+8) open their windows on the live run; the keys on the production rate
# slider take it from 20 to 50, and the table, saved with Ctrl+S, holds
# Inventory as pelgor-cli runs the model with production rate 50. The graph window's
# screenshot goes to SHOTS/live-tools-graph.png.
# usage: live_tools_session.sh PELGOR PELGOR_CLI MODEL SHOTS   (run through scripts/xvfb-test.sh)
set -u
. "$(dirname "$0")/../../app/tests/gui_session.sh"
pelgor=$1 cli=$(realpath "$2") model=$3 shots=$4
use_private_home
mkdir -p "$work/gui" "$work/cli" "$shots"
cp "$model" "$work/gui/model.mdl"
sed 's/^production rate = 20$/production rate = 50/' "$model" >"$work/cli/model.mdl"
grep -q '^production rate = 50$' "$work/cli/model.mdl" || fail "the constant of the fixture was not changed"

start_window_manager
open_in_pelgor "model.mdl" "$work/out.txt" "$work/out.txt" "$pelgor" "$work/gui/model.mdl"
sleep 1
xdotool windowactivate --sync "$window" >/dev/null 2>&1
eval "$(xdotool getwindowgeometry --shell "$window")"
ox=$((X + 38)) oy=$((Y + 87))

# Inventory (its box at (400, 200) of the sketch) becomes the workbench variable
xdotool mousemove $((ox + 400)) $((oy + 200)) click 1
sleep 0.5
xdotool key alt+s
sleep 0.5
xdotool key l
sleep 2
xdotool search --onlyvisible --name "^Live Simulation\$" >/dev/null 2>&1 && sleep 2

# tool_window KEY TITLE X Y: the tool of KEY on the main window; its window, titled TITLE,
# is moved to X, Y, off the sketch, and kept in opened
tool_window() {
    xdotool windowactivate --sync "$window" >/dev/null 2>&1
    xdotool key "$1"
    opened=$(wait_for_window "$2") || { import -window root "$shots/live-tools-failed.png"; fail "$1 in live mode opened no window"; }
    xdotool windowmove "$opened" "$3" "$4"
    sleep 0.5
}
tool_window ctrl+1 "^Graph: Inventory\$" 800 100
tool_window ctrl+8 "^Table of \"Inventory\"\$" 800 700
table=$opened

# a click on the production rate slider's bead (20 of 0 to 200 on its 110-pixel track below
# the word at (270, 330)) makes it the current slider; Left keys take it to 0, then
# twenty-five steps of a hundredth of its range to 50
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool mousemove $((ox + 215 + 11)) $((oy + 343 + 4)) click 1
sleep 0.3
# the pointer leaves, so that no hover text stands over the sketch
xdotool mousemove $((ox + 700)) $((oy + 600))
sleep 1
for i in $(seq 1 20); do xdotool key Left; sleep 0.05; done
for i in $(seq 1 25); do xdotool key Right; sleep 0.05; done
sleep 2
import -window root "$shots/live-tools-graph.png"

# the table saved through its File menu's Save (Ctrl+S) and its file dialog
xdotool windowactivate --sync "$table" >/dev/null 2>&1
xdotool key ctrl+s
other_window_up || fail "Ctrl+S on the table opened no file dialog"
sleep 1
# the dialog opens in the model's folder
xdotool key ctrl+a
xdotool type --delay 20 "live-table.txt"
sleep 0.5
xdotool key Return
for i in $(seq 1 50); do [ -s "$work/gui/live-table.txt" ] && break; sleep 0.2; done
[ -s "$work/gui/live-table.txt" ] || { import -window root "$shots/live-tools-failed.png"; fail "the table was not saved"; }

# the saved row of Inventory against pelgor-cli's run with production rate 50, week by week
(cd "$work/cli" && PELGORHOME=$work/home "$cli" run model.mdl --table "$work/cli/cli.tab" >/dev/null) ||
    fail "pelgor-cli run failed"
cli_inventory=$(awk -F'\t' 'NR == 1 { for (i = 1; i <= NF; i++) if ($i == "Inventory") c = i; next } { printf "%s ", $c }' "$work/cli/cli.tab")
gui_inventory=$(awk -F'\t' '$1 ~ /^Inventory/ { for (i = 2; i <= NF; i++) printf "%s ", $i }' "$work/gui/live-table.txt")
awk -v a="$gui_inventory" -v b="$cli_inventory" 'BEGIN {
    n = split(a, g, " "); m = split(b, c, " ")
    if (n != m || n < 53) exit 1
    for (i = 1; i <= n; i++) { d = g[i] - c[i]; if (d < 0) d = -d; if (d > 1e-4 * (c[i] < 0 ? -c[i] : c[i]) + 1e-6) exit 1 }
}' || fail "the live table's Inventory: $gui_inventory; pelgor-cli with production rate 50: $cli_inventory"

xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key alt+s
sleep 0.5
xdotool key t
sleep 2
close_window "$window" "$pid" || fail "still running 10 s after Alt+F4"
wait "$pid" || fail "exit status $?"
echo "live tools: the graph and table windows follow the live run; Inventory as pelgor-cli's"
