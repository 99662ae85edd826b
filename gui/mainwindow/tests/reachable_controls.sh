#!/usr/bin/env bash
# Controls of the main window that a user reaches, from the outside (run through
# scripts/xvfb-test.sh): the analysis tool bar's Units Check on a clean model shows its
# message box and no empty report window, and its Sensitivity to all tool answers; the
# sketch tool bar's right-click tool makes a click on a word open the variable's options;
# Output Windows > Show Text Window shows the log file's lines (saved from the window, they
# equal the log) and its File menu's last item closes it; Escape closes View Defaults, and
# the Groups dialog after a group was edited; the control panel tool's drop-down opens the
# control panel settings. Alt+F4 then ends with status 0.
# usage: reachable_controls.sh PELGOR MODEL SHOTS
set -u
. "$(dirname "$0")/../../app/tests/gui_session.sh"
pelgor=$1 model=$2 shots=$3
use_private_home
mkdir -p "$work/gui" "$shots"
cp "$model" "$work/gui/model.mdl"
shot() { import -window root "$shots/reachable-$1.png" 2>/dev/null; }
visible() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
# gone TITLE: waits up to 5 s for the window titled TITLE to go; 1 when it stays
gone() {
    local i
    for i in $(seq 1 25); do
        visible "$1" || return 0
        sleep 0.2
    done
    return 1
}
# answer TITLE: the box titled TITLE has opened; Return closes it
answer() {
    local box
    box=$(wait_for_window "$1") || return 1
    xdotool windowactivate --sync "$box" >/dev/null 2>&1
    xdotool key Return
    gone "$1"
}
main_window() { xdotool windowactivate --sync "$window" >/dev/null 2>&1; sleep 0.3; }

start_window_manager
open_in_pelgor "model.mdl" "$work/out.txt" "$work/out.txt" "$pelgor" "$work/gui/model.mdl"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"

# The analysis tool bar (docked left): Units Check, its ninth tool (Ctrl+9), then
# Sensitivity to all, its eleventh and last, which has no key
main_window
xdotool key ctrl+9
wait_for_window "^Information\$" >/dev/null || { shot no-units-box; fail "the Units Check tool showed no message box"; }
sleep 0.5
shot units-check
visible "^Units Check\$" && fail "a clean units check opened a report window"
answer "^Information\$" || fail "the units check's box did not close"
main_window
xdotool mousemove $((X + 18)) $((Y + 429)) click 1
answer "^Sensitivity to all\$" || { shot no-sens-box; fail "the Sensitivity to all tool did not answer"; }

# The right-click tool, then a click on the production rate's word: its options pane
main_window
xdotool mousemove $((X + 717)) $((Y + 62)) click 1
sleep 0.3
xdotool mousemove $((X + 307)) $((Y + 413)) click 1
pane=$(wait_for_window "^Variable options\$") || { shot no-options; fail "the right-click tool's click opened no options"; }
sleep 0.5
shot right-click-tool
xdotool windowactivate --sync "$pane" >/dev/null 2>&1
xdotool key alt+F4
gone "^Variable options\$" || fail "the options pane stayed"
main_window
xdotool mousemove $((X + 27)) $((Y + 62)) click 1  # the lock tool again

# Output Windows > Show Text Window: the log view; File > Save writes what it shows
main_window
xdotool key alt+o
sleep 0.5
xdotool key t
log_view=$(wait_for_window "^Log File\$") || { shot no-log-view; fail "Show Text Window opened no log view"; }
sed 's/\t/    /g' "$PELGORERROR/pelnil.err" >"$work/log.txt"
[ -s "$work/log.txt" ] || fail "the program wrote no log"
sleep 0.5
shot log-view
xdotool windowactivate --sync "$log_view" >/dev/null 2>&1
xdotool key ctrl+s
other_window_up || fail "the log view's Save opened no file dialog"
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 20 "$work/shown-log.txt"
sleep 0.5
xdotool key Return
for i in $(seq 1 50); do [ -f "$work/shown-log.txt" ] && break; sleep 0.2; done
[ -f "$work/shown-log.txt" ] || fail "the log view's text was not saved"
sleep 0.5
diff "$work/log.txt" "$work/shown-log.txt" >"$work/log-diff.txt" || { cat "$work/log-diff.txt"; fail "the log view does not show the log"; }
# the File menu's last item closes the window
xdotool windowactivate --sync "$log_view" >/dev/null 2>&1
xdotool key alt+f
sleep 0.5
xdotool key Up Return
gone "^Log File\$" || fail "the log view's close item left it open"

# View > View Defaults, then Escape
main_window
xdotool key alt+v
sleep 0.5
# its mnemonic is Zoom to Fit's too: the second press reaches it
xdotool key f f Return
wait_for_window "^View Defaults\$" >/dev/null || { shot no-view-defaults; fail "View > View Defaults opened nothing"; }
sleep 0.5
xdotool key Escape
gone "^View Defaults\$" || { shot view-defaults-open; fail "Escape left View Defaults open"; }

# Model > Groups: the model's group edited (its comment), then Escape
main_window
xdotool key alt+m
sleep 0.5
xdotool key g
groups=$(wait_for_window "^Groups\$") || { shot no-groups; fail "Model > Groups opened nothing"; }
sleep 0.5
eval "$(xdotool getwindowgeometry --shell --prefix G "$groups")"
xdotool mousemove --window "$groups" 40 100 click 1
sleep 0.3
xdotool mousemove --window "$groups" $((GWIDTH - 30)) 175 click 1
editor=$(wait_for_window "^Group\$") || { shot no-group-editor; fail "the Groups dialog's edit button opened no editor"; }
sleep 0.5
xdotool key Tab
xdotool type --delay 20 "the whole model"
shot group-editor
xdotool mousemove --window "$editor" 373 182 click 1
gone "^Group\$" || fail "OK left the group editor open"
xdotool key Escape
gone "^Groups\$" || { shot groups-open; fail "Escape after an edit left the Groups dialog open"; }

# The control panel tool's drop-down: its first item opens the control panel settings
main_window
xdotool mousemove $((X + 1146)) $((Y + 22)) click 1
sleep 0.5
xdotool key Down Return
settings=$(wait_for_window "^Control Panel Settings\$") || { shot no-cp-settings; fail "the drop-down opened no settings"; }
sleep 0.5
shot control-panel-settings
eval "$(xdotool getwindowgeometry --shell --prefix S "$settings")"
xdotool mousemove --window "$settings" $((SWIDTH / 2)) $((SHEIGHT - 22)) click 1
gone "^Control Panel Settings\$" || fail "OK left the control panel settings open"

save_with_ctrl_s "$work/gui/model.mdl" || fail "Ctrl+S wrote nothing"
close_window "$window" "$pid" || fail "still running 10 s after Alt+F4"
wait "$pid" || fail "exit status $?"
echo PASS
