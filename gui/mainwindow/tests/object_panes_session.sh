#!/usr/bin/env bash
# Draws two variables joined by an arrow in pelgor, then works their floating panes with
# the mouse and keys: a right click on a variable opens "Variable options", a shape picked
# there, Ctrl+Z in the main window and the shape picked again; a right click on the arrow
# opens its pane and "+" is typed as its sign; Ctrl+S saves; View > Rescale Sketches at
# 200 % and another save. The saved file must hold the shape, the sign and the doubled
# positions. A screenshot of each pane goes to the shots folder.
# usage: object_panes_session.sh PELGOR SHOTS   (run through scripts/xvfb-test.sh)
set -u
. "$(dirname "$0")/../../app/tests/gui_session.sh"
pelgor=$1 shots=$2
mkdir -p "$work/models" "$shots"
use_private_home
model=$work/models/panes.mdl
printf '{UTF-8}\nINITIAL TIME = 0 ~ Month ~|\nFINAL TIME = 10 ~ Month ~|\nTIME STEP = 1 ~ Month ~|\nSAVEPER = TIME STEP ~ Month ~|\n' >"$model"
start_window_manager
open_in_pelgor panes.mdl "$work/out.txt" "$work/out.txt" "$pelgor" "$model"
sleep 1
xdotool windowactivate --sync "$window" >/dev/null 2>&1
eval "$(xdotool getwindowgeometry --shell "$window")"
cx=$((X + WIDTH / 2)) cy=$((Y + HEIGHT / 2))
shot() { import -window root "$shots/object_panes_$1.png"; }
click() { xdotool mousemove "$1" "$2" click "${3:-1}"; sleep 0.5; }
name() { xdotool type --delay 20 "$1"; xdotool key Return; sleep 0.4; }
main() { xdotool windowactivate --sync "$window" >/dev/null 2>&1; sleep 0.3; }
save() { main; xdotool key ctrl+s; sleep 1; }
# the sketch line of a word: kind,number,name,x,y,width,height,shape,...
word_line() { grep -a "^10,[0-9]*,$1," "$model" | head -1; }
field() { echo "$1" | cut -d, -f"$2"; }
# gone PATTERN: waits up to 5 s for the window titled PATTERN to go; 1 when it stays.
gone() { local i; for i in $(seq 1 25); do xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0; sleep 0.2; done; return 1; }

xdotool key 3; click "$cx" "$cy"; name rate
xdotool key 3; click $((cx + 200)) "$cy"; name target
xdotool key 6; click "$cx" "$cy"; click $((cx + 200)) "$cy"
xdotool key 7; click $((cx - 300)) $((cy + 200)); click $((cx - 100)) $((cy + 200)); name inflow
xdotool key 2; sleep 0.3
save
before=$(word_line rate)
[ -n "$before" ] || fail "the variable was not drawn: $(cat "$model")"

# the variable's pane; its shape choice has the focus: three entries down from the box
# without outline (8) of a new variable is the clockwise loop (4)
pick_shape() {
    local pane
    pane=$(wait_for_window "^Variable options\$") || fail "no Variable options pane"
    xdotool windowactivate --sync "$pane" >/dev/null 2>&1; sleep 0.3
    xdotool key space; sleep 0.5; xdotool key Down Down Down Return; sleep 0.5
}
click "$cx" "$cy" 3
pick_shape
shot panels-variable
main; xdotool key ctrl+z; sleep 0.5
save
[ "$(field "$(word_line rate)" 8)" = "$(field "$before" 8)" ] || fail "Ctrl+Z left the shape at $(field "$(word_line rate)" 8)"
pick_shape
xdotool key Escape
gone "^Variable options\$" || fail "Escape left the pane open"
save
[ "$(field "$(word_line rate)" 8)" = 4 ] || fail "the shape picked is not stored: $(word_line rate)"

# the arrow's pane, from its middle; "+" typed as the sign
main; click $((cx + 100)) "$cy" 3
pane=$(wait_for_window "^Arrow options\$") || fail "no Arrow options pane"
xdotool windowactivate --sync "$pane" >/dev/null 2>&1; sleep 0.3
for i in 1 2 3 4 5; do xdotool key Tab; done
xdotool type "+"; sleep 0.5
shot panels-arrow
save
grep -a -q "^1,[0-9]*,[0-9]*,[0-9]*,[0-9]*,[0-9]*,43," "$model" || fail "the arrow has no + sign: $(grep -a '^1,' "$model")"

xdotool windowactivate --sync "$pane" >/dev/null 2>&1; sleep 0.3; xdotool key Escape
gone "^Arrow options\$" || fail "Escape left the arrow pane open"

# the valve's pane, from the valve in the middle of the flow's pipe
main; click $((cx - 200)) $((cy + 200)) 3
wait_for_window "^Valve options\$" >/dev/null || fail "no Valve options pane"
sleep 0.5
shot panels-valve

# View > Rescale Sketches at 200 % in both directions
main; xdotool key alt+v; sleep 0.4; xdotool key r; sleep 0.5
dialog=$(wait_for_window "^Rescale Sketches\$") || fail "no rescale dialog"
xdotool windowactivate --sync "$dialog" >/dev/null 2>&1; sleep 0.3
xdotool key ctrl+a; xdotool type 200; xdotool key Tab Tab Tab ctrl+a; xdotool type 200; sleep 0.3
shot panels-rescale
xdotool key Return
gone "^Rescale Sketches\$" || fail "the rescale dialog did not end"
save
after=$(word_line rate)
[ "$(field "$after" 4)" = $(($(field "$before" 4) * 2)) ] || fail "x not doubled: $before / $after"
[ "$(field "$after" 5)" = $(($(field "$before" 5) * 2)) ] || fail "y not doubled: $before / $after"
shot panels-rescaled
close_window "$window" "$pid" || fail "still running 10 s after Alt+F4"
wait "$pid" || fail "exit status $?"
echo PASS
