#!/usr/bin/env bash
# The analysis tool windows from outside, under a private X server with a window manager
# (run through scripts/xvfb-test.sh): the bar's menu opens the toolbar editor, "Causes tree"
# and "Table, time down" are added, the table dragged to the top and the set saved to a new
# ".yts" file, which the bar shows, also after a restart; Options... on the table renames it
# and the file follows; a click on a variable and the Causes Tree tool open a Trovent
# window; the program ends with status 0. Screenshots go to the shots folder.
# usage: tool_windows_session.sh PELGOR SHOTS
set -u
. "$(dirname "$0")/../../app/tests/gui_session.sh"
pelgor=$1 shots=$2
mkdir -p "$work/models" "$shots"
model=$work/models/tree.mdl
set_file=$PELGORHOME/mine.yts  # the file dialog starts in the settings folder
cat >"$model" <<'MDL'
{UTF-8}
a = 1 ~~|
b = a * 2 ~~|
c = b + a ~~|
d = c ~~|
INITIAL TIME = 0 ~ Month ~|
FINAL TIME = 10 ~ Month ~|
TIME STEP = 1 ~ Month ~|
SAVEPER = TIME STEP ~ Month ~|
\\\---/// Sketch information - do not modify anything except names
V300  Do not put anything below this section - it will be ignored
*View 1
$-1--1--1,0,|12||-1--1--1|-1--1--1|-1--1--1|-1--1--1|-1--1--1|96,96,100,0
10,1,a,100,100,30,12,3,3,0,0,0,0,0,0,0,0,0,0,0,0
10,2,b,200,100,30,12,3,3,0,0,0,0,0,0,0,0,0,0,0,0
10,3,c,300,100,30,12,3,3,0,0,0,0,0,0,0,0,0,0,0,0
10,4,d,400,100,30,12,3,3,0,0,0,0,0,0,0,0,0,0,0,0
1,5,1,2,0,0,43,22,0,0,0,-1--1--1,,1|(150,100)|
1,6,2,3,0,0,45,0,0,0,0,-1--1--1,,1|(250,100)|
1,7,1,3,0,0,0,0,0,0,0,-1--1--1,,1|(200,150)|
1,8,3,4,0,0,0,0,0,0,0,-1--1--1,,1|(350,100)|
///---\\\
MDL

# The analysis tool bar docks on the left, one 32-pixel button under the other; the
# positions are the window's own.
tool_at() { echo --window "$window" 18 $((129 + 32 * $1)); }
# bar_menu POSITION KEYS...: right-clicks the bar's button and picks an entry by keys.
bar_menu() {
    local position=$1
    shift
    xdotool windowactivate --sync "$window" >/dev/null 2>&1
    xdotool mousemove $(tool_at "$position") click 3
    sleep 0.7
    import -window root "$shots/toolwin-session-menu.png"
    xdotool key "$@"
    sleep 0.3
    xdotool key Return
}
# The bar's region of the screen, to compare the bar before and after a restart.
bar_shot() { import -window "$window" -crop 40x460+0+105 +repage "$1"; }

start_window_manager
open_in_pelgor tree.mdl "$work/out.txt" "$work/err.txt" "$pelgor" "$model"
sleep 1

# Edit Tools..., the menu's last entry.
bar_menu 0 Up
editor=$(wait_for_window "^Toolbar editor$") || fail "Edit Tools... opened no toolbar editor"
sleep 0.5
at() { local x=$1 y=$2; shift 2; xdotool mousemove --window "$editor" "$x" "$y" "$@"; }
at 126 126 click 1; sleep 0.3    # the catalogue's "Causes tree"
at 399 176 click 1; sleep 0.3    # Add
at 144 412 click 1; sleep 0.3    # "Table, time down"
at 399 176 click 1; sleep 0.5    # Add
# drag the new last tool (the thirteenth) onto the upper half of the first
at 514 386 mousedown 1; sleep 0.2
# the first motion picks the dragged item: it stays on the item pressed
for step in 384 340 280 200 120 72 68; do at 514 $step; sleep 0.1; done
sleep 0.3
xdotool mouseup 1; sleep 0.5
import -window root "$shots/toolwin-session-editor.png"
at 444 546 click 1               # Save, right of Cancel: the set has no file yet, so a file dialog asks
chooser=$(wait_for_window "^Save the tool set$") || fail "Save asked for no file"
sleep 0.5
import -window root "$shots/toolwin-session-chooser.png"
xdotool windowactivate --sync "$chooser" >/dev/null 2>&1
xdotool key ctrl+a
xdotool type --delay 30 "mine.txt"
sleep 0.3
xdotool key Return
for i in $(seq 1 50); do [ -f "$set_file" ] && break; sleep 0.2; done
[ -f "$set_file" ] || fail "no tool-set file $set_file (the extension becomes yts)"
sed -n 3p "$set_file" | grep -qx "Table|Table Transposed" || fail "the dragged table is not the first tool: $(sed -n 3p "$set_file")"
grep -qx "Tree Diagram|Causes Tree" "$set_file" || fail "no added causes tree in the file"
types='^(Tree Diagram|Loops|Document|Table|Graph|Strip Graph|Units Check|Runs Compare|Sensitivity to all)[|]'
[ "$(grep -cE "$types" "$set_file")" = 13 ] || fail "$(grep -cE "$types" "$set_file") tools written, not 13"
sleep 1
import -window root "$shots/toolwin-session-saved.png"
bar_shot "$work/bar-before.png"

close_window "$window" "$pid" || fail "still running 10 s after Alt+F4"
wait "$pid" || fail "exit status $? after saving the tool set"
pid=
grep -q "^AnalysisToolSet=$set_file\$" "$PELGORHOME/.pelnil.ini" || fail "the settings file does not name the tool set"

# The next start shows the same bar.
open_in_pelgor tree.mdl "$work/out2.txt" "$work/err2.txt" "$pelgor" "$model"
sleep 1.5
bar_shot "$work/bar-after.png"
differ=$(compare -metric AE "$work/bar-before.png" "$work/bar-after.png" null: 2>&1)
[ "${differ%% *}" -lt 50 ] 2>/dev/null || fail "the bar differs after the restart by $differ pixels"

# Options... on the table, the first tool: renamed, and the set's file follows.
bar_menu 0 Up Up
options=$(wait_for_window "^Tool Options$") || fail "Options... opened no options dialog"
sleep 0.5
xdotool windowactivate --sync "$options" >/dev/null 2>&1
import -window root "$shots/toolwin-session-options.png"
xdotool key ctrl+a
xdotool type --delay 10 "Renamed table"
xdotool key Return
sleep 1
grep -qx "Table|Renamed table" "$set_file" || fail "the file does not hold the new name"

# c clicked on the sketch, then the Causes Tree tool (the sixth button): a Trovent window.
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool mousemove --window "$window" $((38 + 300)) $((105 + 100)) click 1; sleep 0.5
xdotool mousemove $(tool_at 5) click 1
tree=$(wait_for_window "^Pelgor Trovent Tree$") || fail "the Causes Tree tool opened no Trovent window"
sleep 1
import -window root "$shots/toolwin-session-trovent.png"

close_window "$window" "$pid" || fail "still running 10 s after Alt+F4"
wait "$pid"
status=$?
pid=
[ $status = 0 ] || fail "exit status $status"
echo "tool windows session: passed"
