#!/usr/bin/env bash
# Live mode from the outside: a number box placed with the input/output tool's drop-down
# is bound to the production rate and saved; Start Live Simulation puts sliders under the
# constants, a drag on the production rate slider re-simulates, Left keys take it down to
# its minimum 0 and twenty-five Right keys (a hundredth of the range each) set it to 50, Save
# Live Run writes the live run under a chosen name, and its Inventory equals pelgor-cli's
# run of the model with production rate 50; 2.5 typed into the number box with the lock
# tool and Enter re-simulate, and the live run saved again equals pelgor-cli's run with
# 2.5; Stop Live Simulation, asking whether the model keeps those values (No), and Alt+F4
# end cleanly (run through scripts/xvfb-test.sh).
# usage: live_mode.sh PELGOR PELGOR_CLI MODEL [SHOTS_FOLDER]
set -u
. "$(dirname "$0")/gui_session.sh"
pelgor=$1 cli=$(realpath "$2") model=$3 shots=${4:-$work}
use_private_home
mkdir -p "$work/gui" "$work/cli" "$shots"
PELGORHOME=$work/home "$cli" save "$model" "$work/gui/model.mdl" >/dev/null || fail "fixture not written"
mkdir -p "$work/cli_typed"
sed 's/^production rate = 20$/production rate = 50/' "$model" > "$work/cli/model.mdl"
sed 's/^production rate = 20$/production rate = 2.5/' "$model" > "$work/cli_typed/model.mdl"
grep -q '^production rate = 50$' "$work/cli/model.mdl" || fail "the constant of the fixture was not changed"
grep -q '^production rate = 2.5$' "$work/cli_typed/model.mdl" || fail "the constant of the fixture was not changed"

start_window_manager
open_in_pelgor "model.mdl" "$work/out.txt" "$work/out.txt" "$pelgor" "$work/gui/model.mdl"
sleep 1
xdotool windowactivate --sync "$window" >/dev/null 2>&1
# the sketch's origin in the window is found from the window's place
eval "$(xdotool getwindowgeometry --shell "$window")"
ox=$((X + 38)) oy=$((Y + 87))

# The input/output tool's drop-down (right of its button on the sketch tool bar): its fifth
# item is the number box, placed by a click at (450, 440) of the sketch below the sliders'
# places; the comment pane that opens names the constant it sets, then Close
xdotool mousemove $((X + 435)) $((Y + 62)) click 1
sleep 1
for i in 1 2 3 4 5; do xdotool key Down; sleep 0.1; done
xdotool key Return
sleep 0.5
box_x=$((ox + 450)) box_y=$((oy + 440))
xdotool mousemove "$box_x" "$box_y" click 1
pane=$(wait_for_window "^Comment\$") || fail "placing the number box opened no comment pane"
sleep 1
eval "$(xdotool getwindowgeometry --shell --prefix P "$pane")"
xdotool mousemove $((PX + 228)) $((PY + 272)) click 1  # its Variable field
sleep 0.3
xdotool type --delay 20 "production rate"
sleep 0.5
import -window root "$shots/live-number-box-pane.png" 2>/dev/null
xdotool mousemove $((PX + 248)) $((PY + 796)) click 1  # Close
sleep 0.5
# the lock tool (the bar's first), then the model with its box is saved
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool mousemove $((X + 27)) $((Y + 62)) click 1
sleep 0.3
save_with_ctrl_s "$work/gui/model.mdl" || fail "the model with its number box was not saved"
grep -a -q '^production rate|' "$work/gui/model.mdl" || fail "the number box does not name the production rate"

# Simulate > Start Live Simulation; the wait window comes and goes, the live tools appear
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key alt+s
sleep 0.5
xdotool key l
sleep 2
xdotool search --onlyvisible --name "^Live Simulation\$" >/dev/null 2>&1 && sleep 2

import -window root "$shots/live-before.png" 2>/dev/null || fail "no screenshot before the drag"

# The production rate slider: the word sits at (270, 330) of the sketch, its track (110 wide)
# 2 below its box (bottom 341), 13 high
track_y=$((oy + 343 + 4))
bead_x=$((ox + 215 + 11))  # 20 in 0 to 200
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
# 80, 40 steps of 2 from there), then twenty-five steps of a hundredth of the range make it 50
for i in $(seq 1 50); do xdotool key Left; sleep 0.02; done
for i in $(seq 1 25); do xdotool key Right; sleep 0.02; done
sleep 2

# save_live_run NAME: Simulate > Save Live Run, into NAME in the model's folder
save_live_run() {
    xdotool windowactivate --sync "$window" >/dev/null 2>&1
    xdotool key alt+s
    sleep 0.5
    xdotool key v
    other_window_up || fail "Save Live Run opened no file dialog"
    sleep 0.5
    # the dialog opens in the model's folder
    xdotool key ctrl+a
    xdotool type --delay 20 "$1"
    sleep 0.5
    xdotool key Return
    for i in $(seq 1 100); do
        [ -f "$work/gui/$1" ] && break
        sleep 0.2
    done
    [ -f "$work/gui/$1" ] || { import -window root "$shots/live-save-failed.png"; fail "Save Live Run wrote no file: $(ls $work/gui)"; }
    sleep 1
}
# the whole Inventory column of a table, its last value the run's final value
inventory() {
    awk -F'\t' 'NR == 1 { for (i = 1; i <= NF; i++) if ($i == "Inventory") c = i; next } { printf "%s ", $c }' "$1"
}
# same_as_cli RUN FOLDER: the saved live run's Inventory equals pelgor-cli's run of the model
# in FOLDER; prints the final value
same_as_cli() {
    PELGORHOME=$work/home "$cli" table "$work/gui/$1" "$work/gui-$1.tab" >/dev/null || fail "the saved live run $1 does not read"
    (cd "$2" && PELGORHOME=$work/home "$cli" run model.mdl --table "$2/cli.tab" >/dev/null) || fail "pelgor-cli run failed"
    local gui_inventory cli_inventory final
    gui_inventory=$(inventory "$work/gui-$1.tab") cli_inventory=$(inventory "$2/cli.tab")
    [ -n "$cli_inventory" ] && [ "$gui_inventory" = "$cli_inventory" ] ||
        fail "Inventory of the saved live run $1: $gui_inventory; pelgor-cli: $cli_inventory"
    final=${gui_inventory% }
    echo "${final##* }"
}

save_live_run saved.ydfx
gui_final=$(same_as_cli saved.ydfx "$work/cli") || fail "$gui_final"

# With the lock tool, 2.5 and Enter in the number box set the constant and re-simulate
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool mousemove "$box_x" "$box_y" click 1
sleep 0.3
xdotool key ctrl+a
xdotool type --delay 20 "2.5"
xdotool key Return
sleep 2
import -window root "$shots/live-number-box.png" 2>/dev/null || fail "no screenshot after the number box"
# the menu's keys reach the window once the box has let the focus go: a click on empty sketch
xdotool mousemove $((ox + 800)) $((oy + 500)) click 1
sleep 0.5
save_live_run typed.ydfx
typed_final=$(same_as_cli typed.ydfx "$work/cli_typed") || fail "$typed_final"

# Simulate > Stop Live Simulation asks whether the model keeps the values set live: No
# keeps the model's own; then the program ends cleanly
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key alt+s
sleep 0.5
xdotool key t
question=$(timeout 10 xdotool search --sync --onlyvisible --name "^Save changes\$" 2>/dev/null | head -1)
if [ -n "$question" ]; then
    xdotool windowactivate --sync "$question" >/dev/null 2>&1
    xdotool key alt+n
else
    fail "Stop Live Simulation did not ask whether to keep the values set live"
fi
sleep 2
close_window "$window" "$pid" || fail "still running 10 s after Alt+F4"
wait "$pid" || fail "exit status $?"
echo "live mode: final Inventory $gui_final, after the number box $typed_final, as pelgor-cli's"
