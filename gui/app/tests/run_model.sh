#!/usr/bin/env bash
# Ctrl+R runs the shown model behind the work-in-progress window: the run file it writes
# holds the same table as pelgor-cli's run of the model; a second run asks once before it
# replaces the file; closing the model, run but unchanged, leaves its file as it was
# (content and time). A long run shows the window,
# Escape asks to stop it, the window goes once the engine has stopped and the main window
# answers again (run through scripts/xvfb-test.sh).
# usage: run_model.sh PELGOR PELGOR_CLI MODEL [SHOTS_FOLDER]
set -u
. "$(dirname "$0")/gui_session.sh"
pelgor=$1 cli=$2 model=$3 shots=${4:-$work}
use_private_home
mkdir -p "$work/gui" "$work/cli" "$work/long" "$shots"
PELGORHOME=$work/home "$cli" save "$model" "$work/gui/model.mdl" >/dev/null || fail "fixture not written"
cp "$work/gui/model.mdl" "$work/cli/model.mdl"
cp -p "$work/gui/model.mdl" "$work/model.before"

start_window_manager
open_in_pelgor "model.mdl" "$work/out.txt" "$work/out.txt" "$pelgor" "$work/gui/model.mdl"
sleep 1
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key ctrl+r
wait_for_run_file "$work/gui/Current.ydfx" Simulating || fail "Ctrl+R wrote no run file"
sleep 1
import -window "$window" "$shots/after_run.png" 2>/dev/null || fail "no screenshot of the main window"
PELGORHOME=$work/home "$cli" table "$work/gui/Current.ydfx" "$work/gui.tab" >/dev/null || fail "the run file does not read"
PELGORHOME=$work/home "$cli" run "$work/cli/model.mdl" --table "$work/cli.tab" >/dev/null || fail "pelgor-cli run failed"
cmp -s "$work/gui.tab" "$work/cli.tab" || fail "the tables differ: $(diff "$work/gui.tab" "$work/cli.tab" | head -5)"

# Running again asks once whether to replace the run file; Yes, and the new run replaces it.
touch -d "2000-01-01" "$work/gui/Current.ydfx"
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key ctrl+r
questions=0
for i in $(seq 1 100); do
    question=$(xdotool search --onlyvisible --name "^Question\$" 2>/dev/null | head -1)
    if [ -n "$question" ]; then
        questions=$((questions + 1))
        xdotool windowactivate --sync "$question" >/dev/null 2>&1
        xdotool key Return
        sleep 1
    fi
    [ "$(stat -c %Y "$work/gui/Current.ydfx")" -gt 946771200 ] &&
        ! xdotool search --onlyvisible --name "^Simulating\$" >/dev/null 2>&1 && break
    sleep 0.2
done
[ "$(stat -c %Y "$work/gui/Current.ydfx")" -gt 946771200 ] || fail "the second run did not replace the run file"
[ $questions = 1 ] || fail "asked $questions times whether to replace the run file"

# A long run: a thousand million steps would take minutes.
cat > "$work/long.mdl" <<'MDL'
{UTF-8}
level = INTEG(change, 0)
	~	widget
	~		|
change = 1 - level * 1e-09
	~	widget/Year
	~		|
INITIAL TIME = 0
	~	Year
	~		|
FINAL TIME = 1e+09
	~	Year
	~		|
TIME STEP = 1
	~	Year
	~		|
SAVEPER = 1e+06
	~	Year
	~		|
MDL
PELGORHOME=$work/home "$cli" save "$work/long.mdl" "$work/long/long.mdl" >/dev/null || fail "long fixture not written"
close_window "$window" "$pid" || fail "still running 10 s after Alt+F4"
wait "$pid" || fail "exit status $? after the first run"
cmp -s "$work/model.before" "$work/gui/model.mdl" || fail "running and closing the unchanged model changed its file"
[ "$(stat -c %Y "$work/gui/model.mdl")" = "$(stat -c %Y "$work/model.before")" ] || fail "the unchanged model's file was written again"
open_in_pelgor "long.mdl" "$work/out2.txt" "$work/out2.txt" "$pelgor" "$work/long/long.mdl"
sleep 1
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key ctrl+r
wip=$(timeout 20 xdotool search --sync --onlyvisible --name "^Simulating\$" | head -1)
[ -n "$wip" ] || fail "no work-in-progress window"
sleep 1
import -window "$wip" "$shots/wip_window.png" 2>/dev/null || fail "no screenshot of the work-in-progress window"
xdotool windowactivate --sync "$wip" >/dev/null 2>&1
xdotool key Escape
# the engine asks how to stop; Yes ends the run after the save it is at
question=
for i in $(seq 1 50); do
    question=$(xdotool search --onlyvisible --name "." 2>/dev/null | while read -r w; do
        [ "$w" != "$window" ] && [ "$w" != "$wip" ] && echo "$w"; done | head -1)
    [ -n "$question" ] && break
    xdotool search --onlyvisible --name "^Simulating\$" >/dev/null 2>&1 || break
    sleep 0.2
done
if [ -n "$question" ]; then
    xdotool windowactivate --sync "$question" >/dev/null 2>&1
    xdotool key Return
fi
gone=0
for i in $(seq 1 100); do
    xdotool search --onlyvisible --name "^Simulating\$" >/dev/null 2>&1 || { gone=1; break; }
    sleep 0.2
done
[ $gone = 1 ] || fail "the work-in-progress window stays after Escape"
kill -0 "$pid" 2>/dev/null || fail "pelgor ended"
# the main window answers: Alt+F4 ends the program
close_window "$window" "$pid" || fail "still running 10 s after Alt+F4: the main window does not answer"
wait "$pid" || fail "exit status $?"
cat "$work/out.txt" "$work/out2.txt" | grep -v "Gtk-CRITICAL" | grep -E -i "error|internal" && fail "error reported"
echo PASS
