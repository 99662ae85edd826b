#!/usr/bin/env bash
# The equation editor seen from outside: in pelgor, key T and a click on the word of a
# variable that has only an A FUNCTION OF placeholder open it in the editor pane; typing its
# equation, Escape and Ctrl+S put it into the file. The saved model, which did not pass
# before, passes pelgor-cli check, holds the typed equation, and every other equation (a
# lookup, a macro and its call, a constant) reads as before. Screenshots of the editor go to the build folder.
# usage: equation_editor_end_to_end.sh PELGOR PELGOR_CLI SHOTS   (run through scripts/xvfb-test.sh)
set -u
. "$(dirname "$0")/../../app/tests/gui_session.sh"
pelgor=$1 cli=$2 shots=$3
mkdir -p "$work/models" "$shots"
model=$work/models/edited.mdl
cat >"$model" <<'MODEL'
{UTF-8}
:MACRO: EXPAVG(input, avg time)
EXPAVG = INTEG((input - EXPAVG) / avg time, input)
	~	input
	~	A first-order average defined in the model.
	|

:END OF MACRO:
signal = 10 + STEP(5, 3)
	~	Widgets
	~		|

smoothed signal = EXPAVG(signal, 2)
	~	Widgets
	~	A call of the macro above.
	|

effect table((0,0),(10,1),(20,1.5))
	~	Dmnl
	~		|

effect = effect table(signal)
	~	Dmnl
	~		|

pending = A FUNCTION OF(signal)
	~	Widgets
	~		|

rate = 0.1
	~	1/Week
	~		|

INITIAL TIME = 0
	~	Week
	~		|

FINAL TIME = 20
	~	Week
	~		|

TIME STEP = 1
	~	Week
	~		|

SAVEPER = TIME STEP
	~	Week
	~		|

\\\---/// Sketch information - do not modify anything except names
V300  Do not put anything below this section - it will be ignored
*View 1
$192-192-192,0,Pelgor Sans|12||0-0-0|0-0-0|0-0-255|-1--1--1|-1--1--1|96,96,100,0
10,1,rate,200,150,40,20,8,3,0,0,0,0,0,0,0,0,0,0,0,0
10,2,signal,400,150,40,20,8,3,0,0,0,0,0,0,0,0,0,0,0,0
10,3,pending,600,150,40,20,8,3,0,0,0,0,0,0,0,0,0,0,0,0
///---\\\
MODEL
cp "$model" "$work/original.mdl"

# Every equation but pending's, each as the model file writer gives it.
others() {
    PELGORHOME=$work/home "$cli" save "$1" "$work/canonical.mdl" >/dev/null 2>&1 || fail "pelgor-cli save of $1 failed"
    awk '/^\\\\\\---/ {exit} /^pending *=/ {skip=1} !skip {print} skip && /\|/ {skip=0}' "$work/canonical.mdl"
}
others "$work/original.mdl" >"$work/others_before.txt"
PELGORHOME=$work/home "$cli" check "$model" >/dev/null 2>&1 && fail "the placeholder should fail the check before the edit"

start_window_manager
open_in_pelgor edited.mdl "$work/out.txt" "$work/out.txt" "$pelgor" "$model"
sleep 1
close_message_window || fail "the message window did not close"
xdotool windowactivate --sync "$window" >/dev/null 2>&1
eval "$(xdotool getwindowgeometry --shell "$window")"
step=0
shot() { step=$((step + 1)); import -window root "$shots/equation_editor_e2e_$step-$1.png"; }

# find the word on the screen: the sketch panel lies below the menu and the tool bars
found=
for dy in 80 100 120 140 160 180; do
    xdotool key Escape; xdotool key T; sleep 0.3
    xdotool mousemove $((X + 600)) $((Y + 150 + dy)) click 1; sleep 1
    editor=$(xdotool search --onlyvisible --name "Equation Editor" 2>/dev/null | head -1)
    if [ -n "$editor" ]; then found=$dy; break; fi
done
[ -n "$found" ] || { shot no_editor; fail "T and a click on the word opened no editor"; }
shot editor_open
# the caret is at the end of the equation text: replace it by typing
xdotool windowactivate --sync "$editor" >/dev/null 2>&1
sleep 0.3
xdotool key ctrl+a; xdotool type --delay 30 "signal * rate"; sleep 0.5
shot typed
xdotool key Escape; sleep 1
[ -z "$(xdotool search --onlyvisible --name "Equation Editor" 2>/dev/null | head -1)" ] || { shot still_open; fail "Escape left the editor open"; }
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key ctrl+s; sleep 1.5
shot saved
close_window "$window" "$pid" || fail "still running 10 s after Alt+F4"
wait "$pid" || fail "exit status $?"

cp "$model" "$shots/equation_editor_e2e.mdl"
PELGORHOME=$work/home "$cli" check "$model" >"$work/check.txt" 2>&1 || fail "pelgor-cli check fails: $(cat "$work/check.txt")"
tr -d ' \t\n' <"$model" | grep -q 'pending=signal\*rate~Widgets' || fail "the typed equation is not in the file: $(grep -A3 '^pending' "$model")"
others "$model" >"$work/others_after.txt"
diff "$work/others_before.txt" "$work/others_after.txt" >"$work/others.diff" || fail "other equations changed: $(cat "$work/others.diff")"
echo PASS
