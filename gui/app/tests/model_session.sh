#!/usr/bin/env bash
# A long session from the outside (run through scripts/xvfb-test.sh): one program opens
# models with File > Open, makes a new one with File > New Model, and runs (Ctrl+R), plays
# (Simulate > Start Game, Continue) and runs live (Simulate > Start Live Simulation, Save
# Live Run) each, a game and a live run right after another model's run. Every run file
# starts at its own model's INITIAL TIME (and a whole run ends at its FINAL TIME), no run is
# refused, and the program ends with status 0.
# usage: model_session.sh PELGOR PELGOR_CLI INVENTORY_MODEL
set -u
. "$(dirname "$0")/gui_session.sh"
pelgor=$1 cli=$2 inventory=$3
use_private_home
mkdir -p "$work/inventory" "$work/late"
cp "$inventory" "$work/inventory/inventory.mdl"
# another time axis in every bound, and other slots
cat >"$work/late/late.mdl" <<'MDL'
{UTF-8}
alpha = INTEG(rate, 0)
~ Widget
~ |
beta = INTEG(alpha, 0)
~ Widget
~ |
rate = 2
~ Widget/Year
~ |
INITIAL TIME = 5
~ Year
~ |
FINAL TIME = 8
~ Year
~ |
TIME STEP = 0.5
~ Year
~ |
SAVEPER = 1
~ Year
~ |
MDL
start_window_manager

refused() { xdotool search --onlyvisible --name "^Error\$" >/dev/null 2>&1; }
activate() { xdotool windowactivate --sync "$window" >/dev/null 2>&1; sleep 0.3; }
tool() { xdotool mousemove "$1" "$2" click 1; }

# axis FILE: TIME at the first and the last save of a run file
axis() {
    "$cli" table "$1" "$work/axis.tab" >/dev/null 2>&1 || { echo "unreadable"; return; }
    echo "$(sed -n 2p "$work/axis.tab" | cut -f1) $(tail -1 "$work/axis.tab" | cut -f1)"
}
# expect_axis FILE FIRST [LAST] WHAT
expect_axis() {
    local got
    got=$(axis "$1")
    [ "${got%% *}" = "$2" ] || fail "$4 starts at ${got%% *}, not $2 ($1: $got)"
    [ -z "$3" ] || [ "${got##* }" = "$3" ] || fail "$4 ends at ${got##* }, not $3 ($1: $got)"
}

# open_model PATH: File > Open (Ctrl+O) with the path typed into its location field
open_model() {
    local delay
    for delay in 30 80 150; do
        activate
        xdotool key ctrl+o
        other_window_up || fail "no Open dialog"
        sleep 1
        xdotool key ctrl+l; sleep 0.5; xdotool key ctrl+a
        xdotool type --delay $delay "$1"; sleep 0.5
        xdotool key Return
        wait_title "$(basename "$1")" 100 && { sleep 1; return 0; }
        [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ] && break
        xdotool key Escape; sleep 0.5
    done
    fail "File > Open did not open $1: $(xdotool getwindowname "$window")"
}

# run_model FOLDER FIRST LAST: Ctrl+R, and the run file in FOLDER
run_model() {
    rm -f "$1/Current.ydfx"
    activate
    xdotool key ctrl+r
    wait_for_run_file "$1/Current.ydfx" Simulating || { refused && fail "Ctrl+R was refused"; fail "Ctrl+R wrote no run file"; }
    sleep 0.5
    refused && fail "the run showed an error"
    expect_axis "$1/Current.ydfx" "$2" "$3" "the run in $1"
}

# play FOLDER FIRST: Simulate > Start Game (the menu's item by its place), Continue (the
# gaming tool set's), the run file in FOLDER, then Simulate > End Game
play() {
    rm -f "$1/Current.ydfx"
    activate
    xdotool key alt+s; sleep 0.5
    tool 309 185; sleep 1.5
    refused && fail "the game in $1 was refused"
    tool 131 61
    for i in $(seq 1 50); do [ -f "$1/Current.ydfx" ] && break; sleep 0.2; done
    sleep 0.5
    refused && fail "the game in $1 showed an error"
    [ -f "$1/Current.ydfx" ] || fail "Continue wrote no run file in $1"
    expect_axis "$1/Current.ydfx" "$2" "" "the game in $1"
    activate
    xdotool key alt+s; sleep 0.5; xdotool key e; sleep 1
}

# run_live FOLDER FIRST LAST: Simulate > Start Live Simulation, Save Live Run into FOLDER
# (the dialog opens in the model's folder), then Stop Live Simulation. No run file is left
# from before, so nothing asks to replace one.
run_live() {
    rm -f "$1/Current.ydfx" "$1/live.ydfx"
    activate
    xdotool key alt+s; sleep 0.5; xdotool key l; sleep 2
    xdotool search --onlyvisible --name "^Live Simulation\$" >/dev/null 2>&1 && sleep 2
    refused && fail "the live run in $1 was refused"
    activate
    xdotool key alt+s; sleep 0.5; xdotool key v
    other_window_up || fail "Save Live Run opened no file dialog"
    sleep 0.5
    xdotool key ctrl+a; xdotool type --delay 20 "live.ydfx"; sleep 0.5
    xdotool key Return
    for i in $(seq 1 100); do [ -f "$1/live.ydfx" ] && break; sleep 0.2; done
    [ -f "$1/live.ydfx" ] || fail "Save Live Run wrote no file in $1"
    sleep 0.5
    expect_axis "$1/live.ydfx" "$2" "$3" "the live run in $1"
    activate
    xdotool key alt+s; sleep 0.5; xdotool key t; sleep 1.5
}

cd "$work"
open_in_pelgor "inventory.mdl" "$work/out.txt" "$work/out.txt" "$pelgor" "$work/inventory/inventory.mdl"
sleep 1
run_model "$work/inventory" 0 52
open_model "$work/late/late.mdl"
play "$work/late" 5
run_live "$work/late" 5 8

# File > New Model with the defaults, a constant, saved beside the late model
activate
xdotool key ctrl+n
other_window_up || fail "File > New Model opened no settings dialog"
sleep 1
xdotool key alt+o; sleep 1
draw_constant a 1
mkdir -p "$work/new"
activate
xdotool key ctrl+s
other_window_up || fail "Ctrl+S opened no save dialog"
sleep 1
xdotool key ctrl+a; xdotool type --delay 30 "$work/new/new.mdl"; sleep 0.3; xdotool key Return
wait_title "new.mdl" || fail "the new model was not saved: $(xdotool getwindowname "$window")"
close_message_window
run_live "$work/new" 0 100
run_model "$work/new" 0 100

open_model "$work/inventory/inventory.mdl"
play "$work/inventory" 0
run_model "$work/inventory" 0 52
open_model "$work/late/late.mdl"
run_live "$work/late" 5 8
play "$work/late" 5
run_model "$work/late" 5 8

close_window "$window" "$pid" || fail "still running 10 s after Alt+F4"
wait "$pid" || fail "exit status $?"
grep -v "Gtk-CRITICAL" "$work/out.txt" | grep -E -i "error|internal" && fail "error reported"
echo PASS
