#!/usr/bin/env bash
# Model settings and preferences from the outside (run through scripts/xvfb-test.sh):
# Model > Settings sets FINAL TIME 50, the time unit Year and the units line
# "Person,People"; OK and Ctrl+S write them and the model passes `pelgor-cli check`. Save As
# a binary model, a password set on the Password page and saved: reopened, the model asks
# for it, refuses a wrong answer and opens with the right one. Tools > Preferences clears
# the box that reopens the last model, so a restart without arguments shows an empty model.
# Every run ends with status 0.
# usage: model_settings_session.sh PELGOR PELGOR_CLI MODEL [SHOTS_FOLDER]
set -u
. "$(dirname "$0")/../../app/tests/gui_session.sh"
pelgor=$1 cli=$2 model=$3 shots=${4:-$work}
use_private_home
mkdir -p "$work/models" "$shots"
cp "$model" "$work/models/model.mdl"
start_window_manager
cd "$work"

shot() { import -window root "$shots/$1.png" 2>/dev/null; return 0; }
wait_saved() {  # wait_saved FILE: up to 10 s for FILE to be written after it was backdated
    local i
    for i in $(seq 1 50); do
        [ -f "$1" ] && [ "$(stat -c %Y "$1")" -gt 946771200 ] && return 0
        sleep 0.2
    done
    return 1
}
# find_dialog TITLE: up to 20 s (a loaded machine starts slowly) for a visible window titled exactly TITLE; sets dialog
find_dialog() {
    dialog=$(timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
    [ -n "$dialog" ] && xdotool windowactivate --sync "$dialog" >/dev/null 2>&1
    sleep 0.5
    [ -n "$dialog" ]
}
# open_model_settings: Model > Settings on the main window, asked up to three times
open_model_settings() {
    local attempt
    for attempt in 1 2 3; do
        xdotool windowactivate --sync "$window" >/dev/null 2>&1
        xdotool key alt+m
        sleep 0.5
        xdotool key s
        find_dialog "Model Settings" && return 0
    done
    fail "Model > Settings opened no dialog"
}
# Positions in the dialog's 96 dpi layout with the test fonts.
click() { xdotool mousemove --window "$dialog" "$1" "$2" click 1; sleep 0.3; }
ok_button() { click 450 584; }
page() {  # page NUMBER: the NUMBER-th entry of the book's list, from 0, by keys from the first
    click 66 56
    local i
    for i in $(seq 1 "$1"); do xdotool key Down; sleep 0.1; done
    sleep 0.5
}
dialog_gone() {  # up to 5 s for the window dialog to close
    local i
    for i in $(seq 1 25); do
        xdotool getwindowname "$dialog" >/dev/null 2>&1 || return 0
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.2
    done
    return 1
}

# 1. FINAL TIME 50 in years, one units equivalence line, saved as model text
open_in_pelgor "model.mdl" "$work/out1.txt" "$work/out1.txt" "$pelgor" "$work/models/model.mdl"
sleep 1
open_model_settings
click 545 155; xdotool key ctrl+a; xdotool type --delay 20 "50"
click 500 57; xdotool key ctrl+a; xdotool type --delay 20 "Year"
shot model_settings_time_bounds
page 6   # units equivalences
click 641 145; sleep 0.5   # a new line, edited at once
xdotool type --delay 20 "Person,People"
xdotool key Return
sleep 0.3
shot model_settings_units
ok_button
dialog_gone "Model Settings" || fail "OK left the Model Settings dialog open"
touch -d "2000-01-01" "$work/models/model.mdl"
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key ctrl+s
wait_saved "$work/models/model.mdl" || fail "Ctrl+S wrote nothing"
PELGORHOME=$work/home "$cli" check "$work/models/model.mdl" >"$work/check.txt" 2>&1 || fail "check: $(cat "$work/check.txt")"
grep -A1 -q "^FINAL TIME *= *50\$" "$work/models/model.mdl" || fail "FINAL TIME not 50"
grep -A1 "^FINAL TIME" "$work/models/model.mdl" | grep -q "~[[:space:]]*Year" || fail "FINAL TIME not in years: $(grep -A2 "^FINAL TIME" "$work/models/model.mdl")"
grep -q "Person,People" "$work/models/model.mdl" || fail "the units line went missing"

# 2. Save As a binary model, with a password
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key alt+f
sleep 0.7
xdotool key a
sleep 1.5
xdotool key ctrl+a
xdotool type --delay 20 "locked.ymfx"
sleep 0.3
xdotool key Return
wait_title "locked.ymfx" || fail "Save As did not retitle the window: $(xdotool getwindowname "$window")"
open_model_settings
page 9   # password
click 518 187; xdotool type --delay 20 "river stone"
click 518 236; xdotool type --delay 20 "river stone"
shot model_settings_password
ok_button
dialog_gone "Model Settings" || fail "OK left the Model Settings dialog open"
touch -d "2000-01-01" "$work/models/locked.ymfx"
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key ctrl+s
wait_saved "$work/models/locked.ymfx" || fail "Ctrl+S wrote no binary model"
grep -a -q "river stone" "$work/models/locked.ymfx" && fail "the password text is in the file"
close_window "$window" "$pid" || fail "still running 10 s after Alt+F4"
wait "$pid" || fail "exit status $?"

# 3. reopened: a wrong answer is refused, the right one opens the model
answer_password() {  # answer_password TEXT: types TEXT into the password question
    find_dialog "Pelgor" || fail "no password question"
    shot password_question
    xdotool type --delay 20 "$1"
    xdotool key Return
}
"$pelgor" "$work/models/locked.ymfx" >"$work/out2.txt" 2>&1 &
pid=$!
answer_password "river"
find_dialog "Warning" || { shot wrong_password; fail "a wrong password was not refused"; }
shot wrong_password
xdotool key Return
window=$(timeout 20 xdotool search --sync --onlyvisible --name "Untitled" | head -1)
[ -n "$window" ] || fail "after a wrong password no empty window"
xdotool search --onlyvisible --name "locked.ymfx" >/dev/null 2>&1 && fail "a wrong password opened the model"
close_window "$window" "$pid" || fail "still running 10 s after Alt+F4"
wait "$pid" || fail "exit status $? after a wrong password"
"$pelgor" "$work/models/locked.ymfx" >"$work/out3.txt" 2>&1 &
pid=$!
answer_password "river stone"
window=$(timeout 20 xdotool search --sync --onlyvisible --name "locked.ymfx" | head -1)
[ -n "$window" ] || fail "the right password did not open the model"
sleep 1
shot password_reopened   # the sketch as saved: stock, flows, clouds, arrows and the comment
grep -q "river stone" "$work"/out*.txt "$PELGORHOME"/* 2>/dev/null && fail "the password text was logged"

# 4. Preferences: without the last-model box a restart shows an empty model
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key ctrl+comma
find_dialog "Preferences" || fail "Ctrl+, opened no Preferences dialog"
# the General page's first box opens the most recent model at start: reached from the list
click 66 56
xdotool key Tab
sleep 0.2
xdotool key space
sleep 0.3
shot preferences_general
xdotool key alt+o  # OK, by its mnemonic: Cancel stands beside it
dialog_gone "Preferences" || fail "OK left the Preferences dialog open"
close_window "$window" "$pid" || fail "still running 10 s after Alt+F4"
wait "$pid" || fail "exit status $?"
open_in_pelgor "Untitled" "$work/out4.txt" "$work/out4.txt" "$pelgor"
sleep 1
# the last model would ask for its password first
xdotool search --onlyvisible --name "^Pelgor\$" >/dev/null 2>&1 && fail "the last model is opened again"
xdotool search --onlyvisible --name "locked.ymfx" >/dev/null 2>&1 && fail "the last model opened again"
shot restart_empty
close_window "$window" "$pid" || fail "still running 10 s after Alt+F4"
wait "$pid" || fail "exit status $?"
echo PASS
