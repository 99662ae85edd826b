#!/usr/bin/env bash
# The analysis tools' graphs from outside, under a private X server with a window manager
# (run through scripts/xvfb-test.sh): with no run yet the Graph tool tells so; with a run
# of a changed copy of the model (made by pelgor-cli, listed in the model's settings) and
# one made by Ctrl+R, a click on the stock and Ctrl+1 open a graph window titled with the
# variable whose plot holds both runs' colours; Ctrl+2 (the causes strip) of a variable
# that has seven causes opens two strip windows, of six strips and of two; the program ends
# with status 0. Screenshots go to the shots folder.
# usage: analysis_graphs.sh PELGOR PELGOR_CLI SHOTS
set -u
. "$(dirname "$0")/../../app/tests/gui_session.sh"
pelgor=$1 cli=$2 shots=$3
mkdir -p "$work/models" "$shots"
model=$work/models/graphs.mdl
# write_model [RUN]: the fixture, with RUN listed among its display runs when given.
write_model() {
cat >"$model" <<'MDL'
{UTF-8}
Inventory = INTEG(production - shipments, 100)
	~	widgets
	~		|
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
price = 3
	~	dollars/widget
	~		|
fee = 2
	~	dollars
	~		|
total = Inventory + production + shipments + production rate + shipping time + price + fee
	~	widgets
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
*Graphs
$192-192-192,0,Pelgor Sans|12||0-0-0|0-0-0|0-0-255|-1--1--1|-1--1--1|96,96,100,0
10,1,Inventory,400,200,60,30,3,3,0,0,0,0,0,0,0,0,0,0,0,0
10,2,total,400,420,40,14,8,3,0,0,0,0,0,0,0,0,0,0,0,0
///---\\\
MDL
[ -n "${1:-}" ] && printf ':L\177<%%^E!@\n1:%s\n' "$1" >>"$model"
}


start_window_manager
# No run yet: the Graph tool tells so and opens nothing.
write_model
open_in_pelgor graphs.mdl "$work/out0.txt" "$work/err0.txt" "$pelgor" "$model"
sleep 1
xdotool windowactivate --sync "$window" >/dev/null 2>&1
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + 438)) $((Y + 283)) click 1; sleep 0.5
xdotool key ctrl+1
notice=$(wait_for_window "^Pelgor$") || fail "no notice without a run"
import -window root "$shots/analysis_graphs_no_run.png"
xdotool windowactivate --sync "$notice" >/dev/null 2>&1; xdotool key Return; sleep 0.5
xdotool search --onlyvisible --name "^Graph: " >/dev/null 2>&1 && fail "a graph window without a run"
close_window "$window" "$pid" || fail "still running 10 s after Alt+F4"
wait "$pid" || fail "exit status $? after the notice"
pid=

# The earlier run "first", of the model with a higher production rate.
sed 's/^production rate = 20/production rate = 30/' "$model" >"$work/models/changed.mdl"
PELGORHOME=$work/home "$cli" run "$work/models/changed.mdl" --run first >/dev/null 2>&1 || fail "pelgor-cli run failed"
[ -f "$work/models/first.ydfx" ] || fail "no run first"
rm "$work/models/changed.mdl"
write_model first.ydfx
open_in_pelgor graphs.mdl "$work/out.txt" "$work/err.txt" "$pelgor" "$model"
sleep 1
xdotool windowactivate --sync "$window" >/dev/null 2>&1
eval "$(xdotool getwindowgeometry --shell "$window")"
# The sketch's origin in the window: below the menu bar and the two tool bars, right of
# the analysis tool bar.
sx=$((X + 38)) sy=$((Y + 83))
click_on_sketch() { xdotool mousemove $((sx + $1)) $((sy + $2)) click 1; sleep 0.5; }
run_as() {  # NAME: a run under that name
    xdotool mousemove $((X + 595)) $((Y + 22)) click --repeat 3 1; sleep 0.3
    xdotool type --delay 20 "$1"; sleep 0.3
    xdotool windowactivate --sync "$window" >/dev/null 2>&1
    xdotool key ctrl+r
    wait_for_run_file "$work/models/$1.ydfx" Simulating || fail "no run $1"
    sleep 0.5
}

run_as second
click_on_sketch 400 200
xdotool key ctrl+1
graph=$(wait_for_window "^Graph: Inventory$") || fail "no graph window titled Graph: Inventory"
sleep 1
import -window "$graph" "$shots/analysis_graphs_graph.png"
import -window root "$shots/analysis_graphs_screen.png"
# Both runs' palette colours (blue, red) in the plot, above the legend; a curve that falls
# between two pixel rows is drawn in lighter shades of its colour, which count too.
height=$(identify -format %h "$shots/analysis_graphs_graph.png")
convert "$shots/analysis_graphs_graph.png" -crop "x$((height - 60))+0+0" +repage "$work/plot.png"
for colour in "#0000FF" "#FF0000"; do
    n=$(convert "$work/plot.png" -fuzz 35% -fill black +opaque "$colour" -fill white -opaque "$colour" \
        -format "%[fx:int(mean*w*h)]" info:)
    [ "${n:-0}" -ge 30 ] || fail "the graph has $n pixels of $colour"
done

# The causes strip of total: total and its seven causes, six strips a window.
click_on_sketch 400 420
xdotool key ctrl+2
sleep 2
import -window root "$shots/analysis_graphs_strips.png"
strips=$(xdotool search --onlyvisible --name "^Strip graph: Causes for total\$" 2>/dev/null)
[ "$(echo "$strips" | grep -c .)" = 2 ] || fail "$(echo "$strips" | grep -c .) strip windows, not 2"
import -window root "$shots/analysis_graphs_strips.png"
heights=$(for w in $strips; do xdotool getwindowgeometry "$w" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p'; done | sort -n)
low=$(echo "$heights" | head -1) high=$(echo "$heights" | tail -1)
[ "$high" -gt $((low * 2)) ] || fail "strip windows of heights $low and $high: not six strips and two"

close_window "$window" "$pid" || fail "still running 10 s after Alt+F4"
wait "$pid"
status=$?
pid=
[ $status = 0 ] || fail "exit status $status"
echo "analysis graphs: passed"
