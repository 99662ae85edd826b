#!/usr/bin/env bash
# The model tests from the outside (run through scripts/xvfb-test.sh): the Plausor tool of
# the simulation tool bar opens the test panel, Alt+A tests all constraints, and the test
# report window, saved with Ctrl+S, holds what pelgor-cli plausor writes for the model;
# screenshots of the panel and the report; the program then ends with status 0.
# usage: plausor_session.sh PELGOR PELGOR_CLI MODEL [SHOTS_FOLDER]
set -u
. "$(dirname "$0")/../../app/tests/gui_session.sh"
pelgor=$1 cli=$2 model=$3 shots=${4:-$work}
use_private_home
mkdir -p "$work/models" "$work/cli" "$shots"
cp "$model" "$work/models/tests.mdl"
cp "$model" "$work/cli/tests.mdl"
shot() { import -window root "$shots/plausor_session_$1.png" 2>/dev/null; }

start_window_manager
cd "$work/models"
open_in_pelgor tests.mdl "$work/out.txt" "$work/err.txt" "$pelgor" "$work/models/tests.mdl"
sleep 1
xdotool windowactivate --sync "$window" >/dev/null 2>&1
eval "$(xdotool getwindowgeometry --shell "$window")"
# the Plausor tool: the third of the run tools on the simulation tool bar
panel=
for attempt in 1 2 3; do
    xdotool mousemove $((X + 899)) $((Y + 22)) click 1
    panel=$(wait_for_window "^Plausor Tests\$") && break
done
[ -n "$panel" ] || { shot no_panel; fail "the Plausor tool opened no test panel"; }
xdotool windowactivate --sync "$panel" >/dev/null 2>&1
sleep 0.5
shot panel
xdotool key alt+a
report=$(wait_for_window "^Plausor test results\$") || { shot no_report; fail "no test report window"; }
# the run has ended once the progress window is gone
for i in $(seq 1 50); do
    xdotool search --onlyvisible --name "^Testing all constraints\$" >/dev/null 2>&1 || break
    sleep 0.2
done
sleep 0.5
shot report
# the panel stays open after the run, modal: Escape closes it and frees the report window
xdotool windowactivate --sync "$panel" >/dev/null 2>&1
xdotool key Escape
sleep 0.5
xdotool search --onlyvisible --name "^Plausor Tests\$" >/dev/null 2>&1 && fail "Escape left the panel open"
# a text window's Ctrl+S saves the model: its text is saved from File > Save Text...
xdotool windowactivate --sync "$report" >/dev/null 2>&1
xdotool key alt+f
sleep 0.5
xdotool key s
sleep 1.5
xdotool key ctrl+a
xdotool type --delay 20 "$work/report.txt"
sleep 0.3
xdotool key Return
for i in $(seq 1 50); do [ -s "$work/report.txt" ] && break; sleep 0.2; done
[ -s "$work/report.txt" ] || fail "the report was not saved"

(cd "$work/cli" && "$cli" plausor tests.mdl >"$work/cli_report.txt" 2>/dev/null)
[ -s "$work/cli_report.txt" ] || fail "pelgor-cli plausor wrote nothing"
grep -v '^$' "$work/cli_report.txt" >"$work/expected.txt"
grep -v '^$' "$work/report.txt" >"$work/shown.txt"
cmp -s "$work/expected.txt" "$work/shown.txt" ||
    fail "the report differs from pelgor-cli's: $(diff "$work/expected.txt" "$work/shown.txt" | head -8)"

close_window "$window" "$pid" || fail "still running 10 s after Alt+F4"
wait "$pid" || fail "exit status $?"
echo PASS
