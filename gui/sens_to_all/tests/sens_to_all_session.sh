#!/usr/bin/env bash
# Sensitivity to all from the outside (run through scripts/xvfb-test.sh): Population is
# clicked on the sketch, the run named "base", Simulate > Sensitivity to all... and OK run
# the four constants; the results window opens. Report... writes what pelgor-cli
# sensitivity --report writes for the same lists; Simulate -10 % on Birth rate writes
# "base_Birth rate-10%.ydfx", whose Population is that of the run's own -10 % simulation;
# Simulate both on Birth rate's row replaces that file and writes the +10 % one without a
# question; Graph all constants opens a page of small graphs; the program ends with status 0.
# usage: sens_to_all_session.sh PELGOR PELGOR_CLI MODEL [SHOTS_FOLDER]
set -u
. "$(dirname "$0")/../../app/tests/gui_session.sh"
pelgor=$(realpath "$1") cli=$(realpath "$2") model=$(realpath "$3") shots=${4:-$work}
use_private_home
mkdir -p "$work/m" "$work/cli" "$shots"
cp "$model" "$work/m/four.mdl"
cp "$model" "$work/cli/four.mdl"
start_window_manager
open_in_pelgor four.mdl "$work/out.txt" "$work/out.txt" "$pelgor" "$work/m/four.mdl"
sleep 2
shot() { import -window root "$shots/sensgui-$1.png" 2>/dev/null; }

# Population (on the sketch at 300,100) becomes the workbench variable; the run is "base"
xdotool mousemove 338 220 click 1; sleep 0.5
xdotool mousemove 592 60 click 1; sleep 0.3
xdotool key ctrl+a
xdotool type --delay 20 base
sleep 0.3
for attempt in 1 2 3; do
    xdotool windowactivate --sync "$window" >/dev/null 2>&1
    xdotool key alt+s
    sleep 0.7
    xdotool key Down Return
    setup=$(wait_for_window "^Sensitivity to all$") && break
done
[ -n "$setup" ] || fail "Simulate > Sensitivity to all... opened no set-up"
sleep 0.7
shot setup
# OK (the dialog sits in the middle of the 1600 x 1200 screen)
eval "$(xdotool getwindowgeometry --shell "$setup")"
xdotool mousemove $((X + WIDTH - 60)) $((Y + HEIGHT - 28)) click 1
wait_for_run_file "$work/m/base.ydfx" "Sensitivity to all" || true
results=""
for i in $(seq 1 50); do
    results=$(xdotool search --onlyvisible --name "^Sensitivity to all\$" 2>/dev/null | head -1)
    [ -n "$results" ] && [ -f "$work/m/base.ydfx" ] && break
    sleep 0.2
done
[ -f "$work/m/base.ydfx" ] || fail "the run wrote no base.ydfx"
[ -n "$results" ] || fail "no results window after the run"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$results")"
rx=$X ry=$Y
shot results
# the payoff choice's hover text: the payoff lines with their weights
xdotool mousemove $((rx + 160)) $((ry + 63))
sleep 2
shot payoff-tip
# away, so the hover text goes before the tool bar is clicked
xdotool mousemove $((rx + 700)) $((ry + 400))
sleep 1

# Report... (the last tool of the first tool bar): the file in the model's folder
xdotool mousemove $((rx + 288)) $((ry + 105)) click 1
dialog=$(wait_for_window "^Save the sensitivity report$") || fail "Report... opened no file dialog"
sleep 0.7
xdotool key Return
sleep 1
xdotool key Return
for i in $(seq 1 25); do [ -s "$work/m/sensitivity report.txt" ] && break; sleep 0.2; done
[ -s "$work/m/sensitivity report.txt" ] || fail "Report... wrote no file"
(cd "$work/cli" && printf '400,A\n' >all.ysc && printf 'Population\n' >keep.lst && printf 'Population/1.0\n' >pay.ypd &&
    "$cli" sensitivity four.mdl all.ysc --save-list keep.lst --payoff pay.ypd --run cli --report cli.txt \
        >/dev/null 2>&1) || fail "pelgor-cli sensitivity failed"
# the same head; the constants' rows alike (the window lists them in its own order)
head -7 "$work/cli/cli.txt" >"$work/cli.head"
head -7 "$work/m/sensitivity report.txt" >"$work/gui.head"
cmp -s "$work/cli.head" "$work/gui.head" || fail "the report's head differs: $(diff "$work/cli.head" "$work/gui.head")"
tail -n +8 "$work/cli/cli.txt" | sort >"$work/cli.rows"
tail -n +8 "$work/m/sensitivity report.txt" | sort >"$work/gui.rows"
cmp -s "$work/cli.rows" "$work/gui.rows" || fail "the report's rows differ: $(diff "$work/cli.rows" "$work/gui.rows")"
[ "$(wc -l <"$work/gui.rows")" = 4 ] || fail "the report lists $(wc -l <"$work/gui.rows") constants"

# Simulate -10 % from Birth rate's -10 % bar (second row, largest change first)
mx=$((rx + 350)) my=$((ry + 211))
xdotool mousemove $mx $my click 3
sleep 0.7
shot menu
# the Simulate item opens its submenu beside the menu; its one item is the -10 % run
choose() {
    xdotool mousemove $((mx + 60)) $((my + $1))
    sleep 0.6
    xdotool mousemove $((mx + 150)) $((my + $1))
    sleep 0.2
    xdotool mousemove $((mx + 300)) $((my + $1))
    sleep 0.4
    [ -n "${2:-}" ] && shot "$2"
    xdotool click 1
}
choose 16 submenu
target="$work/m/base_Birth rate-10%.ydfx"
sleep 1
wait_for_run_file "$target" "Simulating" || fail "Simulate -10% wrote no \"base_Birth rate-10%.ydfx\""
sleep 1
# its Population is one of the run's simulations: the one with Birth rate 0.036
column() { awk -F '\t' -v name="$2" 'NR == 1 { for (i = 1; i <= NF; i++) if ($i == name) c = i; next } { print $c }' "$1"; }
(cd "$work/m" && "$cli" table "base_Birth rate-10%.ydfx" single.tab >/dev/null 2>&1) || fail "no table of the single run"
found=
for k in 1 2 3 4 5 6 7 8; do
    (cd "$work/m" && "$cli" table base.ydfx "sim$k.tab" --simulation $k >/dev/null 2>&1) || continue
    if [ "$(column "$work/m/sim$k.tab" "Population")" = "$(column "$work/m/single.tab" Population)" ]; then
        found=$k
        break
    fi
done
[ -n "$found" ] || fail "the single run's Population is none of the simulations'"
[ -n "$(column "$work/m/single.tab" Population)" ] || fail "the single run has no Population"

# Simulate > both on Birth rate's row (its name, not a bar): a batch of its -10 % and +10 %
# runs, which replaces the -10 % run file without a question though the user's settings ask
# before a run file is replaced
stamp=$(stat -c %Y "$target")
sleep 1.2
xdotool windowactivate --sync "$results" >/dev/null 2>&1
mx=$((rx + 60)) my=$((ry + 211))
xdotool mousemove $mx $my click 3
sleep 0.7
choose 16 both
wait_for_run_file "$work/m/base_Birth rate+10%.ydfx" "Simulating" || fail "Simulate both wrote no \"base_Birth rate+10%.ydfx\""
sleep 1
[ "$(stat -c %Y "$target")" != "$stamp" ] || fail "Simulate both did not replace \"base_Birth rate-10%.ydfx\""
if xdotool search --onlyvisible --name . 2>/dev/null | while read -r w; do xdotool getwindowname "$w"; done |
    grep -v -x -e "Pelgor four.mdl" -e "Sensitivity to all" -e pelgor -e "" | grep -q .; then
    fail "a window besides the program's opened during the batch"
fi
mx=$((rx + 350)) my=$((ry + 211))

# Graph > Graph all constants: a page of small graphs
xdotool windowactivate --sync "$results" >/dev/null 2>&1
xdotool mousemove $mx $my click 3
sleep 0.7
choose 42
sleep 1.5
# the window grows so the graphs show, three to a row
xdotool windowsize "$results" 1000 700
sleep 1
shot graphs

close_window "$results" "$pid" >/dev/null 2>&1 || true
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key ctrl+s
sleep 1
close_window "$window" "$pid" || fail "still running 10 s after Alt+F4"
wait "$pid"
status=$?
pid=
[ $status = 0 ] || fail "exit status $status"
echo "sensitivity to all session: passed"
