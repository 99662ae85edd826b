#!/usr/bin/env bash
# pelgor started without a model shows an empty, untitled model and ends with status 0
# through File > Exit (run through scripts/xvfb-test.sh). usage: empty_model.sh PELGOR
set -u
. "$(dirname "$0")/gui_session.sh"
pelgor=$1
start_window_manager
cd "$work"
open_in_pelgor "Untitled" "$work/out.txt" "$work/out.txt" "$pelgor"
xdotool windowactivate --sync "$window" >/dev/null 2>&1
sleep 0.5
# the File menu by its mnemonic, then its Exit item
xdotool key alt+f
sleep 0.7
xdotool key x
for i in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
kill -0 "$pid" 2>/dev/null && fail "still running 10 s after File > Exit"
wait "$pid" || fail "exit status $?"
# toolkit-internal reports are not the program's
grep -v "Gtk-CRITICAL" "$work/out.txt" | grep -E -i "error|internal" && fail "error reported"
echo PASS
