#!/usr/bin/env bash
# The start screen seen from outside, under a private X server with a window manager (run
# through scripts/xvfb-test.sh, whose variable that keeps the start screen away is taken
# out here): it floats over the main window at start and goes on its own; Help > Start
# Screen shows it again until Escape; nothing is fetched without a host setting. Alt+F4
# ends with status 0. Screenshots go to SHOTS.
# usage: start_screen_session.sh PELGOR MODEL SHOTS
set -u
. "$(dirname "$0")/../../app/tests/gui_session.sh"
pelgor=$(realpath "$1") model=$2 shots=$3
mkdir -p "$shots"
cp "$model" "$work/model.mdl"
shot() { import -window root "$shots/startscr-$1.png"; }
unset PELGOR_NO_START_SCREEN
printf 'LicenceAddress=https://licence.example.org/terms\n' >>"$PELGORHOME/.pelnil.ini"

start_window_manager
open_in_pelgor "model.mdl" "$work/out.txt" "$work/err.txt" "$pelgor" "$work/model.mdl"
splash=$(wait_for_window "^Pelgor Splash\$") || { shot no-start-screen; fail "no start screen at start"; }
sleep 0.5
shot at-start
# it closes 2.5 s after it was made
for i in $(seq 1 50); do
    xdotool search --onlyvisible --name "^Pelgor Splash\$" >/dev/null 2>&1 || break
    sleep 0.2
done
xdotool search --onlyvisible --name "^Pelgor Splash\$" >/dev/null 2>&1 && { shot still-up; fail "the start screen stayed"; }

# Help > Start Screen: five items below the first, Help Topics (the shipped help pages make the
# three help items enabled without a documentation address)
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key alt+h
sleep 0.5
xdotool key Down Down Down Down Down Return
splash=$(wait_for_window "^Pelgor Splash\$") || { shot no-start-screen-on-request; fail "Help > Start Screen showed nothing"; }
sleep 4
xdotool search --onlyvisible --name "^Pelgor Splash\$" >/dev/null 2>&1 || fail "the start screen on request closed on its own"
shot on-request
xdotool windowactivate --sync "$splash" >/dev/null 2>&1
xdotool key Escape
sleep 1
xdotool search --onlyvisible --name "^Pelgor Splash\$" >/dev/null 2>&1 && { shot not-closed; fail "Escape left the start screen"; }

close_window "$window" "$pid" || fail "still running 10 s after Alt+F4"
wait "$pid"
status=$?
pid=
[ "$status" = 0 ] || fail "exit status $status"
grep -i -E "curl|https" "$work/err.txt" && fail "something was fetched"
echo PASS
