#!/usr/bin/env bash
# Errors a user can find, seen from outside in a fresh pelgor with its settings file on
# disk: a model with a syntax error is kept at the question, Model > Check Model lists the
# error in the syntax-error pane, a double click on its row opens the variable in the editor
# with its text, and the corrected text is saved; Find Variable (Ctrl+F) and the shadow
# tool over empty sketch take the row their picker selected for part of a name (the graph
# tool then graphs that variable); Model > Units Check with a word selected checks the
# selection, with nothing selected the model. Screenshots go to SHOTS.
# usage: model_errors_end_to_end.sh PELGOR PELGOR_CLI SHOTS   (run through scripts/xvfb-test.sh)
set -u
. "$(dirname "$0")/gui_session.sh"
pelgor=$1 cli=$2 shots=$3
mkdir -p "$work/models" "$shots"
use_private_home
export PELGORHOME=$work/home
printf '[pelgor]\nCheckForUpdatesOnStartup=1,1\nDarkMode=0\nStartEmpty=1\n' >"$PELGORHOME/.pelnil.ini"
model=$work/models/errors.mdl
# b's equation, on line 6, does not parse
cat >"$model" <<'MODEL'
{UTF-8}
a = 1
	~	person
	~		|

b = a + * 2
	~	person
	~		|

shipping time = 3
	~	Year
	~		|

average lifetime = 70
	~	Year
	~		|

MODEL
model_time_bounds Year 10 >>"$model"
sketch_view >>"$model" <<'WORDS'
10,1,a,200,150,40,20,8,3,0,0,0,0,0,0,0,0,0,0,0,0
10,2,b,400,150,40,20,8,3,0,0,0,0,0,0,0,0,0,0,0,0
10,3,shipping time,200,300,40,20,8,3,0,0,0,0,0,0,0,0,0,0,0,0
10,4,average lifetime,400,300,40,20,8,3,0,0,0,0,0,0,0,0,0,0,0,0
WORDS

step=0
shot() { step=$((step + 1)); import -window root "$shots/model_errors_$step-$1.png"; }
start_window_manager
"$pelgor" "$model" >"$work/out.txt" 2>&1 &
pid=$!
question=$(wait_for_window "^Question\$") || fail "no question about the syntax errors"
sleep 0.5
shot keep_question
# Yes, the default answer; the key is sent again while the question stays (the window
# manager may not have given it the focus yet)
for attempt in 1 2 3 4 5; do
    xdotool windowactivate --sync "$question" >/dev/null 2>&1
    sleep 0.5
    xdotool key Return; sleep 1.5
    [ -z "$(xdotool search --onlyvisible --name "^Question\$" 2>/dev/null | head -1)" ] && break
done
[ -z "$(xdotool search --onlyvisible --name "^Question\$" 2>/dev/null | head -1)" ] || { shot still_asking; fail "the question stayed"; }
window=$(timeout 20 xdotool search --sync --onlyvisible --name "errors.mdl" 2>/dev/null | head -1)
[ -n "$window" ] || { shot not_kept; fail "the model was not kept"; }
sleep 1
close_message_window || fail "the message window did not close"
eval "$(xdotool getwindowgeometry --shell "$window")"
main_x=$X main_y=$Y main_w=$WIDTH

# Model > Check Model lists the syntax error; a double click on its row opens b
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key alt+m; sleep 0.5; xdotool key c; sleep 2
shot syntax_pane
xdotool mousemove $((main_x + main_w - 300)) $((main_y + 500)) click --repeat 2 --delay 80 1; sleep 2
editor=$(wait_for_window "^Equation Editor\$") || { shot no_editor; fail "a double click on the row opened no editor"; }
shot editor_at_error
eval "$(xdotool getwindowgeometry --shell "$editor")"
xdotool windowactivate --sync "$editor" >/dev/null 2>&1
xdotool mousemove $((X + 340)) $((Y + 520)) click 1; sleep 0.3
xdotool key ctrl+a; xdotool type --delay 30 "a * 2"
xdotool key Escape; sleep 1.5
[ -z "$(xdotool search --onlyvisible --name "^Equation Editor\$" 2>/dev/null | head -1)" ] || { shot still_open; fail "Escape left the editor open"; }
save_with_ctrl_s "$model" || fail "Ctrl+S wrote nothing"
tr -d ' \t\n' <"$model" | grep -q 'b=a\*2~person' || fail "b's corrected equation is not in the file: $(head -12 "$model")"
PELGORHOME=$work/home "$cli" check "$model" >"$work/check.txt" 2>&1 || fail "pelgor-cli check fails: $(cat "$work/check.txt")"

# a run, then the pickers: Find Variable and the shadow tool over empty sketch
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key ctrl+r
wait_for_run_file "$work/models/Current.ydfx" "Simulating" || fail "Ctrl+R made no run"
sleep 1
graph_of() {
    xdotool windowactivate --sync "$window" >/dev/null 2>&1
    xdotool key ctrl+1
    local graph
    graph=$(wait_for_window "^Graph: $1\$") || { shot no_graph; fail "the graph tool graphs no $1: the picker took another name"; }
    xdotool windowactivate --sync "$graph" >/dev/null 2>&1
    xdotool key alt+F4; sleep 1
}
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key ctrl+f
picker=$(wait_for_window "^Find Variable") || fail "Ctrl+F opened no picker"
xdotool windowactivate --sync "$picker" >/dev/null 2>&1
xdotool type --delay 60 "shipping"; sleep 0.5
shot find_variable
xdotool key Return; sleep 1
graph_of "shipping time"
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key 9; sleep 0.3
xdotool mousemove $((main_x + 900)) $((main_y + 700)) click 1
picker=$(wait_for_window "^Find Variable") || fail "the shadow tool over empty sketch opened no picker"
xdotool windowactivate --sync "$picker" >/dev/null 2>&1
xdotool type --delay 60 "average"; sleep 0.5
xdotool key Return; sleep 1
graph_of "average lifetime"

# Model > Units Check with a word selected: the selection's box ("Pelgor"); with nothing
# selected the model's check, which finds no problems here ("Information")
answer_box() {
    local box
    box=$(wait_for_window "^$1\$") || return 1
    xdotool windowactivate --sync "$box" >/dev/null 2>&1
    xdotool key Return; sleep 1
}
units_check() {
    xdotool windowactivate --sync "$window" >/dev/null 2>&1
    xdotool key alt+m; sleep 0.5; xdotool key u; sleep 1.5
}
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key Escape; xdotool key 2; sleep 0.3
selected=
for try in 80 100 70 120; do
    xdotool mousemove $((main_x + 237)) $((main_y + 150 + try)) click 1; sleep 0.5
    units_check
    if xdotool search --onlyvisible --name "^Pelgor\$" >/dev/null 2>&1; then selected=$try; break; fi
    answer_box Information
done
[ -n "$selected" ] || { shot no_selection_box; fail "Units Check with a word selected said nothing of the selection"; }
shot units_check_selection
answer_box Pelgor
xdotool mousemove $((main_x + 900)) $((main_y + 800)) click 1; sleep 0.5
units_check
answer_box Information || { shot no_model_check; fail "Units Check with nothing selected did not check the model"; }
save_with_ctrl_s "$model" || fail "Ctrl+S wrote nothing"
close_window "$window" "$pid" || fail "still running 10 s after Alt+F4"
wait "$pid" || fail "exit status $?"
echo PASS
