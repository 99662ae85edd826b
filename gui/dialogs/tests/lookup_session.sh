#!/usr/bin/env bash
# The lookup editor from the outside (run through scripts/xvfb-test.sh): T and a click on a
# lookup open it in the equation editor; a point dragged on its graph, Escape and Ctrl+S
# write the moved point to the model file; the reference-mode tool on a stock names a new
# set and opens the pane, where three clicks add points that Ctrl+S writes too; Edit > Find
# variable selects the typed name; pelgor-cli check passes on every saved file; screenshots
# of the editor, the pane and the picker; the program then ends with status 0.
# usage: lookup_session.sh PELGOR PELGOR_CLI MODEL [SHOTS_FOLDER]
set -u
. "$(dirname "$0")/../../app/tests/gui_session.sh"
pelgor=$1 cli=$2 model=$3 shots=${4:-$work}
use_private_home
mkdir -p "$work/models" "$shots"
cp "$model" "$work/models/lookups.mdl"
file=$work/models/lookups.mdl
shot() { import -window root "$shots/lookup_session_$1.png" 2>/dev/null; }
# brightness X Y: the screen's grey level (0..100) at a point
brightness() { import -window root -crop "1x1+$1+$2" -format '%[fx:int(100*intensity)]' info:- 2>/dev/null; }
# drag X1 Y1 X2 Y2: a left drag in small steps, as a hand would
drag() {
    xdotool mousemove "$1" "$2" sleep 0.2 mousedown 1
    for step in 1 2 3 4 5; do
        xdotool mousemove $(($1 + ($3 - $1) * step / 5)) $(($2 + ($4 - $2) * step / 5)) sleep 0.1
    done
    xdotool mouseup 1
}

start_window_manager
cd "$work/models"
open_in_pelgor lookups.mdl "$work/out.txt" "$work/err.txt" "$pelgor" "$file"
sleep 1
xdotool windowactivate --sync "$window" >/dev/null 2>&1
eval "$(xdotool getwindowgeometry --shell "$window")"
# the fixture's sketch: effect at (150,150), stock at (450,150) in sketch units
sketch_x=$((X + 39)) sketch_y=$((Y + 83))

# T, then a click on the lookup: the equation editor with its graph
xdotool key T
sleep 0.3
xdotool mousemove $((sketch_x + 150)) $((sketch_y + 150)) click 1
sleep 1.5
shot editor
# the editor floats beside the lookup's word: its graph runs 0..10 across x pixels 109..709
# and 0..1 up y pixels 592..428 of the editor's window; the middle point (5, 0.8) goes down
# to about 0.5
editor=$(wait_for_window "^Equation Editor\$") || { shot no_editor; fail "T and a click opened no equation editor"; }
eval "$(xdotool getwindowgeometry --shell "$editor" | sed 's/^/editor_/')"
drag $((editor_X + 409)) $((editor_Y + 424)) $((editor_X + 409)) $((editor_Y + 473))
sleep 0.5
shot dragged
# the graph does not take the keyboard: a click on the (read-only) description gives the
# editor the focus, and Escape saves and closes it
xdotool mousemove $((editor_X + 383)) $((editor_Y + 665)) click 1
sleep 0.3
xdotool key Escape
sleep 1
shot escaped
save_with_ctrl_s "$file" || fail "Ctrl+S wrote nothing after the drag"
grep -A1 "^effect" "$file" >"$work/effect.txt"
middle=$(grep -o '(5,[0-9.]*)' "$work/effect.txt")
[ -n "$middle" ] || fail "the file has no point at x=5: $(cat "$work/effect.txt")"
awk -v p="$middle" 'BEGIN { gsub(/[()]/, "", p); split(p, a, ","); exit !(a[2] > 0.4 && a[2] < 0.6) }' ||
    fail "the dragged point was not written: $(cat "$work/effect.txt")"
"$cli" check "$file" >/dev/null 2>&1 || fail "pelgor-cli check refuses the model after the drag"

# the reference-mode tool, then a click on the stock: the model has no set yet, so one is named
xdotool mousemove $((X + 676)) $((Y + 60)) click 1
sleep 0.3
xdotool mousemove $((sketch_x + 450)) $((sketch_y + 150)) click 1
prompt=$(wait_for_window "^Pelgor\$") || { shot no_prompt; fail "the tool asked no name for a new set"; }
xdotool windowactivate --sync "$prompt" >/dev/null 2>&1
xdotool key ctrl+a
xdotool type --delay 20 "observed"
xdotool key Return
pane=$(wait_for_window "^Reference Mode\$") || { shot no_pane; fail "no reference-mode pane"; }
sleep 1
eval "$(xdotool getwindowgeometry --shell "$pane" | sed 's/^/pane_/')"
# the pane's graph runs 0..12 across x pixels 97..716 and 0..10 up y pixels 450..120:
# points at (2, 2), (6, 5) and (10, 8)
for point in "200 384" "407 285" "612 186"; do
    set -- $point
    xdotool mousemove $((pane_X + $1)) $((pane_Y + $2)) click 1
    sleep 0.4
done
sleep 0.5
shot refmode_pane
save_with_ctrl_s "$file" || fail "Ctrl+S wrote nothing after the reference mode"
grep -q "^31:1,observed" "$file" || fail "the file names no set observed"
grep -q "^32:3,stock" "$file" || fail "the set has no entry for the stock"
[ "$(grep "^33:" "$file" | grep -o "(" | wc -l)" = 3 ] || fail "the set does not hold three points: $(grep "^33:" "$file")"
"$cli" check "$file" >/dev/null 2>&1 || fail "pelgor-cli check refuses the model with the set"

# Edit > Find variable (Ctrl+F): the picker takes a typed name and selects its word on the
# sketch, drawn filled dark; the pane, which floats over the word, is closed first
xdotool mousemove $((pane_X + 748)) $((pane_Y + 10)) click 1
sleep 0.5
word_x=$((sketch_x + 116)) word_y=$((sketch_y + 150))
[ "$(brightness $word_x $word_y)" -gt 60 ] || { shot word_dark; fail "the word effect is selected already"; }
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key ctrl+f
other_window_up || { shot no_picker; fail "Ctrl+F opened no picker"; }
xdotool type --delay 20 "effect"
sleep 0.5
shot picker
xdotool key Return
sleep 1
shot found
[ "$(brightness $word_x $word_y)" -lt 40 ] || fail "the found variable is not selected on the sketch"
close_window "$window" "$pid" || { shot no_exit; fail "still running 10 s after Alt+F4"; }
wait "$pid" || fail "exit status $?"
echo PASS
