#!/usr/bin/env bash
# The output windows from outside, under a private X server with a window manager (run
# through scripts/xvfb-test.sh): two runs made with Ctrl+R; the datasets page moves the
# second loaded run to the top; a click on the stock and the Table tool open a table window
# titled with the variable whose rows list the runs in that order; the table saved through
# the file dialog holds pelgor-cli's values of both runs; the Document tool's text window,
# saved the same way, holds what pelgor-cli document writes; screenshots of the control
# panel's pages; the program ends with status 0.
# usage: output_tools_session.sh PELGOR PELGOR_CLI SHOTS
set -u
. "$(dirname "$0")/../../app/tests/gui_session.sh"
pelgor=$1 cli=$2 shots=$3
mkdir -p "$work/models" "$shots"
model=$work/models/inventory.mdl
cat >"$model" <<'MDL'
{UTF-8}
Inventory = INTEG(production - shipments, 100)
	~	widgets
	~	The widgets on hand.
	|
production = production rate
	~	widgets/Week
	~		|
production rate = 20
	~	widgets/Week
	~		|
shipments = Inventory / shipping time
	~	widgets/Week
	~		|
shipping time = 4
	~	Week
	~		|
INITIAL TIME = 0
	~	Week
	~		|
FINAL TIME = 52
	~	Week
	~		|
TIME STEP = 0.25
	~	Week
	~		|
SAVEPER = 1
	~	Week
	~		|
\\\---/// Sketch information - do not modify anything except names
V300  Do not put anything below this section - it will be ignored
*Inventory
$192-192-192,0,Pelgor Sans|12||0-0-0|0-0-0|0-0-255|-1--1--1|-1--1--1|96,96,100,0
10,1,Inventory,400,200,60,30,3,3,0,0,0,0,0,0,0,0,0,0,0,0
10,2,shipments,400,400,45,11,8,3,0,0,0,0,0,0,0,0,0,0,0,0
10,3,production,200,400,45,11,8,3,0,0,0,0,0,0,0,0,0,0,0,0
10,4,production rate,200,500,55,11,8,3,0,0,0,0,0,0,0,0,0,0,0,0
10,5,shipping time,400,500,50,11,8,3,0,0,0,0,0,0,0,0,0,0,0,0
///---\\\
MDL
# The control panel starts with its datasets, time-axis, variables and placeholder pages.
printf 'NewGuiControlPanelStartup1=1,0,1,1,\nNewGuiControlPanelStartup2=0,0,1,0,\n' >>"$PELGORHOME/.pelnil.ini"

shot() { import -window root "$shots/output_tools_$1.png" 2>/dev/null; }

start_window_manager
cd "$work/models"
open_in_pelgor inventory.mdl "$work/out.txt" "$work/err.txt" "$pelgor" "$model"
sleep 1
xdotool windowactivate --sync "$window" >/dev/null 2>&1
eval "$(xdotool getwindowgeometry --shell "$window")"
# at DX DY: a click there, from the window's corner (the window fills the screen: the
# sketch's origin is at 38, 83, the control panel docks at the right).
at() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; sleep 0.5; }
run_as() {  # NAME: a run under that name, made with Ctrl+R
    xdotool mousemove $((X + 595)) $((Y + 22)) click --repeat 3 1; sleep 0.3
    xdotool type --delay 20 "$1"; sleep 0.3
    xdotool windowactivate --sync "$window" >/dev/null 2>&1
    xdotool key ctrl+r
    wait_for_run_file "$work/models/$1.ydfx" Simulating || fail "no run $1"
    sleep 0.5
}
run_as first
# production rate becomes 30 for the second run: key T and a click on its word open the
# equation editor, Escape puts the typed equation in.
at 700 600
xdotool key Escape; xdotool key T; sleep 0.3
at 238 583; sleep 1
editor=$(wait_for_window "Equation Editor") || { shot no_editor; fail "no equation editor"; }
xdotool windowactivate --sync "$editor" >/dev/null 2>&1
xdotool key ctrl+a; xdotool type --delay 30 "30"; sleep 0.5
xdotool key Escape; sleep 1
xdotool windowactivate --sync "$window" >/dev/null 2>&1
run_as second
# Tools > Control Panel
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key alt+t; sleep 0.5; xdotool key Return; sleep 1
# New runs go first: the loaded runs read second, first. The second entry goes to the top.
at 1366 250; at 1299 622
shot datasets

# A click on the stock makes it the workbench variable; Ctrl+8 is the Table tool.
at 438 283
xdotool key ctrl+8
table=$(wait_for_window "^Table of .*Inventory") || { shot no_table; fail "no table window titled with Inventory"; }
sleep 1
shot table
# save_window WINDOW FILE [KEYS...]: the window's save (Ctrl+S, or the keys given), then the
# file's whole path typed into the dialog.
save_window() {
    local i window=$1 file=$2
    shift 2
    [ $# -gt 0 ] || set -- ctrl+s
    xdotool windowactivate --sync "$window" >/dev/null 2>&1
    for key in "$@"; do xdotool key "$key"; sleep 0.5; done
    sleep 1
    xdotool key ctrl+a
    xdotool type --delay 20 "$file"
    sleep 0.3
    xdotool key Return
    for i in $(seq 1 50); do [ -s "$file" ] && return 0; sleep 0.2; done
    return 1
}
save_window "$table" "$work/table.txt" || { shot no_table_file; fail "the table was not saved"; }
labels=$(tail -n +2 "$work/table.txt" | cut -f1 | tr '\n' '|')
[ "$labels" = "Inventory : first|Inventory : second|" ] || fail "table rows $labels"
for run in first second; do
    "$cli" table "$work/models/$run.ydfx" "$work/$run.tab" >/dev/null || fail "pelgor-cli table $run"
    column=$(head -1 "$work/$run.tab" | tr '\t' '\n' | grep -n -x Inventory | cut -d: -f1)
    expected=$(tail -n +2 "$work/$run.tab" | cut -f"$column" | tr '\n' '\t')
    shown=$(grep "^Inventory : $run	" "$work/table.txt" | cut -f2- | tr -d '\n')
    [ "$shown" = "$expected" ] || fail "table row of $run: $shown, pelgor-cli: $expected"
done
xdotool windowactivate --sync "$table" >/dev/null 2>&1; xdotool key Delete; sleep 0.5

# Ctrl+7 is the Document tool: the view's variables (all of the model's) selected with the sketch's move
# tool and Ctrl+A (the workbench variable selected alone would be documented by itself),
# as pelgor-cli documents every variable of the view (scope 5 instead of the tool's 4,
# "selected on the view").
# pelgor-cli documents a copy of the model as saved now (the program keeps a side copy
# beside the model it shows, which pelgor-cli would ask about).
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key ctrl+s; sleep 1.5
mkdir -p "$work/cli"
cp "$model" "$work/cli/inventory.mdl"
grep -q "^production rate" "$work/cli/inventory.mdl" || fail "the saved model lost production rate"
at 59 62
at 700 600
xdotool key ctrl+a; sleep 0.5
xdotool key ctrl+7
document=$(wait_for_window "^Document\$") || { shot no_document; fail "no Document window"; }
sleep 0.5
shot document
# a text window's Ctrl+S saves the model: its text is saved from File > Save Text...
save_window "$document" "$work/document.txt" alt+f s || fail "the document was not saved"
"$cli" document "$work/cli/inventory.mdl" "$work/cli_document.txt" --options "0,0,0,0,0,1,1,1,1,0,0,1,0,1,0,0,0,5,0,0,75," ||
    fail "pelgor-cli document"
# The window shows a tab as four blanks; a file gets an extra blank line after each entry.
sed 's/\t/    /g' "$work/cli_document.txt" | grep -v '^$' >"$work/expected_document.txt"
grep -v '^$' "$work/document.txt" >"$work/shown_document.txt"
[ -s "$work/expected_document.txt" ] || fail "pelgor-cli documented nothing"
cmp -s "$work/expected_document.txt" "$work/shown_document.txt" ||
    fail "the Document window differs: $(diff "$work/expected_document.txt" "$work/shown_document.txt" | head -5)"
xdotool windowactivate --sync "$document" >/dev/null 2>&1; xdotool key Delete; sleep 0.5

# The control panel's pages.
xdotool windowactivate --sync "$window" >/dev/null 2>&1
for page in "1145 time_axis" "1252 variables" "1371 placeholders" "1046 datasets_end"; do
    set -- $page
    at "$1" 114
    sleep 0.5
    shot "panel_$2"
done

# The changed model is saved, so that closing asks nothing.
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key ctrl+s; sleep 1
close_window "$window" "$pid" || fail "still running 10 s after Alt+F4"
wait "$pid"
status=$?
pid=
[ $status = 0 ] || fail "exit status $status"
echo "output tools session: passed"
