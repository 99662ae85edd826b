#!/usr/bin/env bash
# The comment editor and comment links in the running program, driven by keys and clicks:
# a comment typed into the editor of a new comment is in the saved file; a lock-tool click
# on a web-link comment asks first, Cancel opens nothing, Open hands the address to the
# desktop's opener (here a script that records it); a right click on a slider opens its
# input/output pane. Screenshots of the editor, the question and the pane go to SHOTS.
# usage: comments_session.sh PELGOR SHOTS   (run through scripts/xvfb-test.sh)
set -u
. "$(dirname "$0")/../../app/tests/gui_session.sh"
pelgor=$1 shots=$2
mkdir -p "$work/models" "$shots"
use_private_home
model=$work/models/linked.mdl
opened=$work/opened.txt
use_recording_opener "$opened"
{
    printf '{UTF-8}\nPopulation = 10 ~ people ~|\nRate = 0.1 ~~|\n'
    printf 'INITIAL TIME = 0 ~ Month ~|\nFINAL TIME = 10 ~ Month ~|\nTIME STEP = 1 ~ Month ~|\nSAVEPER = TIME STEP ~ Month ~|\n'
    printf '\\\\\\---/// Sketch information - do not modify anything except names\n'
    printf 'V300  Do not put anything below this section - it will be ignored\n*View 1\n'
    printf '$-1--1--1,0,|12||-1--1--1|-1--1--1|-1--1--1|-1--1--1|-1--1--1|96,96,100,0\n'
    printf '12,1,0,200,100,70,20,8,7,0,0,-1,0,253,253,0,0,0,0,0,0\nhttps://example.org/pelgor|Visit the page\n'
    printf '12,2,0,200,300,70,20,0,12,0,0,0,0,0,0,0,0,0,0,0,0\nPopulation,0,100,1\n'
    printf '///---\\\\\\\n'
} >"$model"

start_window_manager
open_in_pelgor linked.mdl "$work/out.txt" "$work/out.txt" "$pelgor" "$model"
sleep 1
xdotool windowactivate --sync "$window" >/dev/null 2>&1
eval "$(xdotool getwindowgeometry --shell "$window")"
cx=$((X + WIDTH / 2 + 100)) cy=$((Y + HEIGHT / 2))
shot() { import -window root "$shots/comments-$1.png"; }

# a new comment: the editor opens on it with its starting text selected, typing replaces it
xdotool key q; xdotool mousemove "$cx" "$cy" click 1; sleep 1
xdotool type --delay 20 "edited note"; sleep 0.5
shot editor
xdotool key Escape; sleep 0.5
xdotool key ctrl+s; sleep 1
grep -a -q '^edited note$' "$model" || fail "the typed comment is not in the saved file"
# where the sketch is on the screen: the new comment sits at the click
line=$(grep -a -B1 '^edited note$' "$model" | head -1)
ox=$((cx - $(echo "$line" | cut -d, -f4))) oy=$((cy - $(echo "$line" | cut -d, -f5)))

# the lock tool on the web link: the question, Cancel, then Open
xdotool key 1; sleep 0.3
xdotool mousemove $((200 + ox)) $((100 + oy)) click 1
other_window_up || fail "no question before the link is opened"
sleep 0.5; shot question
xdotool key Escape; sleep 1
[ ! -s "$opened" ] || fail "Cancel opened $(cat "$opened")"
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool mousemove $((200 + ox)) $((100 + oy)) click 1
other_window_up || fail "no question the second time"
xdotool key Return
for i in $(seq 1 25); do [ -s "$opened" ] && break; sleep 0.2; done
[ "$(cat "$opened" 2>/dev/null)" = "https://example.org/pelgor" ] || fail "the opener got: $(cat "$opened" 2>/dev/null)"

# a right click on the slider: its input/output pane
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key 2; sleep 0.3
xdotool mousemove $((200 + ox)) $((300 + oy)) click 3; sleep 1
shot io-pane
xdotool key Escape; sleep 0.5

close_window "$window" "$pid" || fail "still running 10 s after Alt+F4"
wait "$pid" || fail "exit status $?"
grep -a -q '^Population,0,100,1$' "$model" || fail "the slider's text changed"
echo PASS
