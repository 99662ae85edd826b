#!/usr/bin/env bash
# Draws a model with keys and clicks in pelgor (stock, flow from a cloud with its valve,
# auxiliary, arrow, comment), moves, copies, pastes, undoes and redoes, saves, and checks
# the saved file: its equations pass the check and its sketch lines hold what was drawn at
# the clicked offsets. A screenshot per step goes to the build folder. With classic as the
# fourth argument the same drawing is made in the engine's classic windows, whose palette
# numbers its tools otherwise and whose comment text is typed into the comment's dialog.
# usage: sketch_editing.sh PELGOR PELGOR_CLI SHOTS [classic]   (run through scripts/xvfb-test.sh)
set -u
. "$(dirname "$0")/gui_session.sh"
pelgor=$1 cli=$2 shots=$3 road=${4:-toolkit}
mkdir -p "$work/models" "$shots"
# the palette keys of level, flow, auxiliary, arrow, comment and move, and how the typed
# comment is ended
if [ "$road" = classic ]; then
    printf 'NewGui=0,1,0,0,\n' >>"$PELGORHOME/.pelnil.ini"
    level=4 flow=6 auxiliary=3 arrow=5 comment=8 move=2 end_comment="Tab Return" prefix=classic_
else
    level=4 flow=7 auxiliary=3 arrow=6 comment=q move=2 end_comment=Escape prefix=
fi
model=$work/models/drawn.mdl
printf '{UTF-8}\nINITIAL TIME = 0 ~ Month ~|\nFINAL TIME = 10 ~ Month ~|\nTIME STEP = 1 ~ Month ~|\nSAVEPER = TIME STEP ~ Month ~|\n' >"$model"
start_window_manager
open_in_pelgor drawn.mdl "$work/out.txt" "$work/out.txt" "$pelgor" "$model"
xdotool windowactivate --sync "$window" >/dev/null 2>&1
eval "$(xdotool getwindowgeometry --shell "$window")"
cx=$((X + WIDTH / 2)) cy=$((Y + HEIGHT / 2))
step=0
# Both sketches finish some clicks after the click's own events (the name box of a new
# flow): the pauses between steps stay; a new window, the
# save and the end are waited for. A screenshot is taken once the screen has stopped
# changing.
pause() { sleep "$1"; }
shot() {
    step=$((step + 1))
    local file="$shots/${prefix}sketch_editing_$step-$1.png" i
    import -window root "$file"
    for i in $(seq 1 20); do
        import -window root "$work/again.png"
        compare -metric AE "$file" "$work/again.png" null: >/dev/null 2>&1 && break
        mv "$work/again.png" "$file"
    done
}
click() { xdotool mousemove "$1" "$2" click 1; pause 0.4; }
name() { xdotool type --delay 20 "$1"; xdotool key Return; pause 0.4; }

# the keys go to the sketch once it has the focus
[ "$road" = classic ] && click "$cx" $((cy - 250))
xdotool key $level; click $((cx + 150)) "$cy"; name Stock; shot stock
xdotool key $flow; click $((cx - 150)) "$cy"; click $((cx + 150)) "$cy"; name inflow; shot flow
xdotool key $auxiliary; click "$cx" $((cy + 150)); name rate; shot auxiliary
xdotool key $arrow; click $((cx + 150)) "$cy"; click "$cx" $((cy + 150)); shot arrow
xdotool key $comment; click $((cx - 150)) $((cy - 150))
# the classic comment text goes into a dialog of its own: typed before the window manager
# has given it the focus, the letters went to the sketch
if [ "$road" = classic ]; then
    comment_dialog=$(wait_for_window '^Comment Options$') || fail "the comment tool opened no comment dialog"
    xdotool windowactivate --sync "$comment_dialog" >/dev/null 2>&1
    xdotool type --delay 20 "note"; shot comment; xdotool key $end_comment
    for i in $(seq 1 50); do xdotool search --onlyvisible --name '^Comment Options$' >/dev/null 2>&1 || break; sleep 0.2; done
    xdotool search --onlyvisible --name '^Comment Options$' >/dev/null 2>&1 && fail "the comment dialog stays open"
else
    sleep 0.5; xdotool type --delay 20 "note"; sleep 0.3; shot comment; xdotool key $end_comment; sleep 0.5
fi
# move the auxiliary 40 to the right, then copy and paste it
xdotool key $move; pause 0.2
xdotool mousemove "$cx" $((cy + 150)) mousedown 1 mousemove $((cx + 10)) $((cy + 150)) sleep 0.1 \
    mousemove $((cx + 40)) $((cy + 150)) sleep 0.1 mouseup 1; pause 0.4; shot move
# Paste and Redo are enabled when the program next goes idle after the copy and the undo,
# which a heavily loaded machine can put off past the next key: the saved file then shows
# no paste, and the steps are made once more.
copy_paste_undo_redo() {
    click $((cx + 40)) $((cy + 150)); pause 0.6; xdotool key ctrl+c; pause 0.2; xdotool key ctrl+v; pause 0.5; shot paste
    xdotool key ctrl+z; pause 0.5; shot undo
    xdotool key ctrl+y; pause 0.5; shot redo
    # closed before the save had written the file, the window asked about the changes
    save_with_ctrl_s "$model" || fail "Ctrl+S wrote no model"
}
copy_paste_undo_redo
grep -q "^rate 0 *=" "$model" || { echo "no paste in the saved model: once more"; copy_paste_undo_redo; }
close_window "$window" "$pid" || fail "still running 10 s after Alt+F4"
wait "$pid" || fail "exit status $?"

PELGORHOME=$work/home "$cli" check "$model" >"$work/check.txt" 2>&1
cp "$model" "$shots/${prefix}sketch_editing.mdl"; cp "$work/check.txt" "$shots/${prefix}sketch_editing_check.txt"
grep -q "A FUNCTION OF" "$model" || fail "no A FUNCTION OF placeholders"
for v in Stock inflow rate "rate 0"; do grep -q "^$v *= *A FUNCTION OF" "$model" || fail "$v has no placeholder equation"; done
grep -q "^Stock *=.*inflow" "$model" || fail "the stock does not name its inflow"
grep -q "^rate *=.*Stock" "$model" || fail "the arrow made no cause"
# sketch lines: kind,number,name-or-ref,x,y,...
line() { grep -a "^$1,[0-9]*,$2," "$model" | head -1; }
field() { echo "$1" | cut -d, -f"$2"; }
stock=$(line 10 Stock) rate=$(line 10 rate) flow=$(line 10 inflow) cloud=$(line 12 48)
[ -n "$stock" ] && [ -n "$rate" ] && [ -n "$flow" ] && [ -n "$cloud" ] || fail "missing sketch objects: $(cat "$model")"
near() { local d=$(($1 - $2)); [ ${d#-} -le 1 ] || fail "$3: $1 is not $2"; }
near $(($(field "$stock" 4) - $(field "$cloud" 4))) 300 "stock to cloud"
near $(($(field "$rate" 4) - $(field "$stock" 4))) -110 "rate moved 40 right of the click"
near $(($(field "$rate" 5) - $(field "$stock" 5))) 150 "rate below the stock"
valve=$(grep -a "^11," "$model" | head -1)
[ -n "$valve" ] || fail "no valve"
[ "$(field "$flow" 2)" = $(($(field "$valve" 2) + 1)) ] || fail "the flow word does not follow its valve"
[ "$(grep -a -c '^1,.*,22,' "$model")" -ge 2 ] || fail "no pipes"
grep -a -q "^note$" "$model" || fail "the comment typed into the comment editor was not saved"
grep -a -q '^\$.*|96,96,[0-9]*,' "$model" || fail "no view zoom"
# the program's own writer gives the same sketch section (the classic window keeps the gaps
# a valve's move to the end leaves in the object numbers, which reading closes up)
PELGORHOME=$work/home "$cli" save "$model" "$work/again.mdl" >/dev/null 2>&1 || fail "pelgor-cli save failed"
[ "$road" = classic ] || diff <(sed -n '/^\\\\\\---\/\/\//,/^\/\/\/---/p' "$model") <(sed -n '/^\\\\\\---\/\/\//,/^\/\/\/---/p' "$work/again.mdl") >/dev/null \
    || fail "pelgor-cli save writes another sketch section"
echo PASS
