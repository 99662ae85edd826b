#!/usr/bin/env bash
# A first model from the outside (run through scripts/xvfb-test.sh), in two fresh programs:
# one started with -N, one where File > New Model (Ctrl+N) is accepted with OK on the
# defaults its settings dialog shows. In each a constant a = 1 is drawn and typed, Ctrl+S
# saves it under a name typed over the start name the save dialog offers (which keeps its
# own extension), and Ctrl+R runs it at once: the run file holds what pelgor-cli's run of
# the saved file holds, and closing the program leaves the file as saved. Screenshots of
# the first run (the status bar naming the finished run) go to the shots folder.
# usage: new_model_run.sh PELGOR PELGOR_CLI SHOTS
set -u
. "$(dirname "$0")/gui_session.sh"
pelgor=$1 cli=$2 shots=$3
use_private_home
mkdir -p "$shots"
start_window_manager

# save_and_run NAME: Ctrl+S and NAME typed over the selected start name, then Ctrl+R; the
# model file NAME and its run file Current.ydfx in the work folder, the same run as
# pelgor-cli's.
save_and_run() {
    local name=$1 file=$work/$1
    xdotool windowactivate --sync "$window" >/dev/null 2>&1
    xdotool key ctrl+s
    other_window_up || fail "Ctrl+S opened no save dialog"
    sleep 1
    xdotool type --delay 30 "$name"; sleep 0.3
    xdotool key Return
    wait_title "$name" || fail "the save did not title the window $name: $(xdotool getwindowname "$window")"
    xdotool getwindowname "$window" | grep -q -F "$name.mdl" && fail "saved as $name.mdl"
    [ -f "$file" ] || fail "$name was not written: $(ls "$work")"
    cp -p "$file" "$work/saved.mdl"
    xdotool windowactivate --sync "$window" >/dev/null 2>&1
    xdotool mousemove $((X + 40)) $((Y + HEIGHT - 120))  # off the sketch's word, for the screenshot
    xdotool key ctrl+r
    wait_for_run_file "$work/Current.ydfx" Simulating || fail "Ctrl+R wrote no run file"
    sleep 1
    xdotool search --onlyvisible --name "^Error\$" >/dev/null 2>&1 && fail "the run was refused"
    "$cli" table "$work/Current.ydfx" "$work/gui.tab" >/dev/null || fail "the run file does not read"
    mkdir -p "$work/cli" && cp "$file" "$work/cli/$name"
    "$cli" run "$work/cli/$name" --table "$work/cli.tab" >/dev/null || fail "pelgor-cli run of $name failed"
    cmp -s "$work/gui.tab" "$work/cli.tab" || fail "the runs differ: $(diff "$work/gui.tab" "$work/cli.tab" | head -5)"
    [ "$(head -2 "$work/gui.tab" | tail -1 | cut -f1)" = 0 ] || fail "the run does not start at 0: $(head -3 "$work/gui.tab")"
    [ "$(tail -1 "$work/gui.tab" | cut -f1)" = 100 ] || fail "the run does not end at 100: $(tail -1 "$work/gui.tab")"
}

# quit: Alt+F4, status 0, the saved file as it was
quit() {
    close_window "$window" "$pid" || fail "still running 10 s after Alt+F4"
    wait "$pid" || fail "exit status $?"
    pid=
    cmp -s "$work/saved.mdl" "$work/$1" || fail "closing after the run changed $1"
    rm -rf "$work/Current.ydfx" "$work/saved.mdl" "$work"/*.3ymfx "$work/cli"
}

cd "$work"
open_in_pelgor "Untitled" "$work/out1.txt" "$work/out1.txt" "$pelgor" -N
sleep 1
draw_constant a 1
save_and_run first.mdl
import -window "$window" "$shots/new_model_first_run.png" 2>/dev/null || fail "no screenshot"
quit first.mdl

open_in_pelgor "Untitled" "$work/out2.txt" "$work/out2.txt" "$pelgor" -N
sleep 1
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key ctrl+n
other_window_up || fail "File > New Model opened no settings dialog"
sleep 1
import -window root "$shots/new_model_settings.png" 2>/dev/null
# its OK button by its mnemonic: the defaults as shown
xdotool key alt+o
sleep 1
[ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ] || fail "OK left the settings dialog open"
draw_constant a 1
save_and_run second.mdl
import -window "$window" "$shots/new_model_second_run.png" 2>/dev/null
quit second.mdl
cat "$work/out1.txt" "$work/out2.txt" | grep -v "Gtk-CRITICAL" | grep -E -i "error|internal" && fail "error reported"
echo PASS
