#!/usr/bin/env bash
# The main window seen from outside, under a private X server with a window manager (run
# through scripts/xvfb-test.sh): a model dividing by zero, Ctrl+R: the message window opens
# and the program's copy of its lines on standard error equals pelgor-cli run's messages;
# Help > About; Help > Report a Problem saves a file in the settings folder and names it;
# Alt+F4 ends with status 0. Screenshots go to SHOTS.
# usage: main_window_session.sh PELGOR PELGOR_CLI MODEL SHOTS
set -u
. "$(dirname "$0")/../../app/tests/gui_session.sh"
pelgor=$(realpath "$1") cli=$(realpath "$2") model=$3 shots=$4
mkdir -p "$shots" "$work/gui" "$work/cli"
cp "$model" "$work/gui/model.mdl"
cp "$model" "$work/cli/model.mdl"
shot() { import -window root "$shots/mainrest-$1.png"; }

# the engine's message lines of pelgor-cli: not its own summary, boxes or echoed commands,
# nor the notes of the model check it makes first (the program lists those in its
# syntax-error pane)
messages_only() {
    awk 'started || !/^NOTE:/ { started = 1 } started && /^(NOTE:|INFO:|WARNING:|ERROR:|PROBLEM:| )/' |
        sed 's/ *$//'
}
(cd "$work/cli" && "$cli" run model.mdl 2>&1 >/dev/null) | messages_only >"$work/cli_messages.txt"
[ -s "$work/cli_messages.txt" ] || fail "pelgor-cli reported no messages"

start_window_manager
open_in_pelgor "model.mdl" "$work/out.txt" "$work/err.txt" "$pelgor" "$work/gui/model.mdl"
sleep 1
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key ctrl+r
# the run's end is a box of its own; the message window comes once the run is over
box=$(wait_for_window "^Error\$") || { shot no-error-box; fail "the failed run showed no error box"; }
shot run-error-box
xdotool windowactivate --sync "$box" >/dev/null 2>&1
xdotool key Return
messages=$(wait_for_window "^Messages: model.mdl") || { shot no-messages; fail "Ctrl+R opened no message window"; }
sleep 1
shot message-window
# the run's echoed command is a record for the log file, not a message on standard error
grep -q 'COMMAND:' "$work/err.txt" && fail "the run's command was echoed on standard error"
sed -n 's/^pelgor: //p' "$work/err.txt" | sed 's/ *$//' >"$work/gui_messages.txt"
diff "$work/cli_messages.txt" "$work/gui_messages.txt" >"$work/diff.txt" ||
    { cat "$work/diff.txt"; fail "the run's messages differ from pelgor-cli's"; }
close_message_window || fail "the message window did not close"

# Help > About: the menu opens on its first item, Help Topics (the shipped help pages make
# it and the two after it enabled without a documentation address); About is four down
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key alt+h
sleep 0.5
xdotool key Down Down Down Down Return
about=$(wait_for_window "^About Pelgor\$") || { shot no-about; fail "Help > About opened no box"; }
sleep 0.5
shot about
xdotool windowactivate --sync "$about" >/dev/null 2>&1
xdotool key Return
sleep 0.5

# Help > Report a Problem: a description, Tab, an e-mail address, Return saves
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key alt+h
sleep 0.5
xdotool key Down Down Down Return
report=$(wait_for_window "^Report a Problem\$") || { shot no-report; fail "Help > Report a Problem opened no dialog"; }
xdotool windowactivate --sync "$report" >/dev/null 2>&1
xdotool type --delay 20 "The run stopped at time 3"
xdotool key Tab
xdotool type --delay 20 "me@example.org"
shot report-dialog
xdotool key Return
sleep 1
saved=$(ls "$PELGORHOME"/problem-report-*.txt 2>/dev/null | head -1)
[ -n "$saved" ] || { shot no-report-file; fail "no problem report file in the settings folder"; }
grep -q "The run stopped at time 3" "$saved" || fail "the report lacks the description"
grep -q "me@example.org" "$saved" || fail "the report lacks the e-mail address"
shot report-saved
xdotool key Return
sleep 0.5

close_window "$window" "$pid" || fail "still running 10 s after Alt+F4"
wait "$pid"
status=$?
pid=
[ $status = 0 ] || fail "exit status $status"
echo PASS
