#!/usr/bin/env bash
# What the sketch draws, through the menus of the running program (run through
# scripts/xvfb-test.sh): View > Fit Clear Boxes fits a flow's wide name and leaves its valve
# on the pipe between the stocks (the saved file tells); File > Print with "Print to File"
# prints a view with its embedded graph on one page, the graph's texts among the page's;
# File > Print Preview shows it; Model > Settings on a model without sketch defaults keeps
# its background and fill automatic; a model's bitmap pictures and an imported XMILE view
# are drawn; Hide drop shadow ticked in a word's Variable options pane takes its shadow
# away. Screenshots of each go to the shots folder; every run ends with status 0.
# usage: sketch_pictures_session.sh PELGOR TESTDATA SHOTS
set -u
. "$(dirname "$0")/../../app/tests/gui_session.sh"
pelgor=$1 testdata=$2 shots=$3
use_private_home
mkdir -p "$work/models" "$shots"
start_window_manager
cd "$work"

shot() { import -window root "$shots/$1.png" 2>/dev/null; return 0; }
menu() {  # menu KEYS...: the keys one after another on the main window, a pause between them
    xdotool windowactivate --sync "$window" >/dev/null 2>&1
    sleep 0.5
    local key
    for key in "$@"; do
        xdotool key "$key"
        sleep 0.6
    done
}
save() {  # save FILE: Ctrl+S on the main window and up to 10 s for FILE to change
    local before
    before=$(stat -c %Y "$1" 2>/dev/null || echo 0)
    touch -d @946771200 "$1"
    menu ctrl+s
    local i
    for i in $(seq 1 50); do
        [ "$(stat -c %Y "$1")" -gt 946771200 ] && return 0
        sleep 0.2
    done
    return 1
}
# sketch_model FILE EQUATIONS OBJECTS: a model of the equations (with the control lines)
# whose one view holds the sketch object lines given.
sketch_model() {
    {
        printf '{UTF-8}\n%s\n' "$2"
        printf 'INITIAL TIME = 0 ~ Month ~|\nFINAL TIME = 10 ~ Month ~|\nTIME STEP = 1 ~ Month ~|\n'
        printf 'SAVEPER = TIME STEP ~ Month ~|\n'
        printf '%s\n' '\\\---/// Sketch information - do not modify anything except names'
        printf 'V300  Do not put anything below this section - it will be ignored\n*View 1\n'
        printf '%s\n' '$-1--1--1,0,|12||-1--1--1|-1--1--1|-1--1--1|-1--1--1|-1--1--1|96,96,100,0'
        printf '%s\n%s\n' "$3" '///---\\\'
    } >"$1"
}
line_of() { grep -a "^$1," "$2" | head -1; }  # line_of START FILE: the first line starting so
field() { echo "$1" | cut -d, -f"$2"; }
end_pelgor() {
    close_window "$window" "$pid" || fail "still running 10 s after Alt+F4"
    wait "$pid" || fail "exit status $?"
}

# 1. View > Fit Clear Boxes: the name shrinks to its text, the valve stays where it was
model=$work/models/flow.mdl
sketch_model "$model" "Source = INTEG(-flow rate, 10) ~~|
Sink = INTEG(flow rate, 0) ~~|
flow rate = 1 ~~|" "10,1,Source,150,200,40,20,3,3,0,0,-1,0,0,0
10,2,Sink,450,200,40,20,3,3,0,0,-1,0,0,0
1,3,5,2,4,0,0,22,0,192,0,-1--1--1,,1|(370,200)|
1,4,5,1,100,0,0,22,0,192,0,-1--1--1,,1|(230,200)|
11,5,0,300,200,6,8,34,3,0,0,1,0,0,0
10,6,flow rate,300,270,110,50,40,3,0,0,-1,0,0,0"
open_in_pelgor "flow.mdl" "$work/out1.txt" "$work/out1.txt" "$pelgor" "$model"
sleep 1
shot fit_clear_boxes_before
# Show Behavior shares the letter: b picks Fit Clear Boxes first, Return takes it
menu alt+v b Return
sleep 0.5
shot fit_clear_boxes_after
save "$model" || fail "Ctrl+S wrote nothing"
valve=$(line_of 11 "$model") name=$(line_of "10,6" "$model")
[ "$(field "$valve" 4),$(field "$valve" 5)" = "300,200" ] || fail "the valve moved: $valve"
[ "$(field "$name" 6)" -lt 110 ] || fail "the name was not fitted: $name"
[ "$(field "$name" 4)" = 300 ] || fail "the name left its valve: $name"
end_pelgor

# 2. a view with an embedded graph: printed to a file on one page with the graph, and
# previewed
cp "$testdata/models/gui_embedded_graph.mdl" "$work/models/graph.mdl"
open_in_pelgor "graph.mdl" "$work/out2.txt" "$work/out2.txt" "$pelgor" "$work/models/graph.mdl"
sleep 1
menu ctrl+r   # a run, which the Graph tool draws
sleep 3
shot embedded_graph_view
printed=$(print_to_file) || { shot print_failed; fail "Print to File wrote nothing"; }
pdfinfo "$printed" | grep -q "^Pages: *1$" || fail "the view takes more than one page: $(pdfinfo "$printed")"
text=$(pdftotext "$printed" -)
for word in Inventory production "Time (Week)" widgets; do
    echo "$text" | grep -q -F "$word" || fail "the printed page lacks \"$word\": $text"
done
pdftoppm -png -r 60 -singlefile "$printed" "$shots/printed_embedded_graph"
menu alt+f v
preview=$(timeout 10 xdotool search --sync --onlyvisible --name "^Print Preview\$" | head -1)
[ -n "$preview" ] || { shot preview_failed; fail "no print preview"; }
sleep 1.5
shot print_preview_embedded_graph
xdotool windowactivate --sync "$preview" >/dev/null 2>&1
xdotool key alt+F4
sleep 1

# 3. Model > Settings on a model without sketch defaults: OK keeps background and fill
# automatic (-1, the last and the second colour of the sketch defaults line)
plain=$work/models/plain.mdl
printf '{UTF-8}\nx = 1 ~~|\nINITIAL TIME = 0 ~~|\nFINAL TIME = 10 ~~|\nTIME STEP = 1 ~~|\nSAVEPER = TIME STEP ~~|\n' >"$plain"
end_pelgor
open_in_pelgor "plain.mdl" "$work/out3.txt" "$work/out3.txt" "$pelgor" "$plain"
sleep 1
for attempt in 1 2 3; do
    menu alt+m s
    dialog=$(timeout 5 xdotool search --sync --onlyvisible --name "^Model Settings\$" 2>/dev/null | head -1)
    [ -n "$dialog" ] && break
done
[ -n "$dialog" ] || fail "Model > Settings opened no dialog"
xdotool windowactivate --sync "$dialog" >/dev/null 2>&1
sleep 0.5
# the sketch page, the fifth of the list
xdotool mousemove --window "$dialog" 66 56 click 1
sleep 0.3
for i in 1 2 3 4; do xdotool key Down; sleep 0.1; done
sleep 0.8
shot model_settings_sketch_page
xdotool mousemove --window "$dialog" 450 584 click 1   # OK
for i in $(seq 1 25); do xdotool search --onlyvisible --name "^Model Settings\$" >/dev/null 2>&1 || break; sleep 0.2; done
save "$plain" || fail "Ctrl+S wrote nothing"
defaults=$(grep -a "^104:" "$plain")
[ -n "$defaults" ] || fail "no sketch defaults line: $(cat "$plain")"
[ "$(echo "$defaults" | cut -d'|' -f6)" = "-1--1--1" ] || fail "the fill is not automatic: $defaults"
[ "$(echo "$defaults" | cut -d'|' -f9)" = "-1--1--1" ] || fail "the background is not automatic: $defaults"
end_pelgor

# 4. picture comments of numbers with a bitmap only (60 and 74) and one with a vector
# picture (78)
pictures=$work/models/pictures.mdl
sketch_model "$pictures" "x = 1 ~~|" "12,1,33,150,100,30,30,3,3,0,0,-1,0,0,0
12,2,47,250,100,30,30,3,3,0,0,-1,0,0,0
12,3,51,350,100,30,30,3,3,0,0,-1,0,0,0"
open_in_pelgor "pictures.mdl" "$work/out4.txt" "$work/out4.txt" "$pelgor" "$pictures"
sleep 1.5
shot sketch_bitmap_pictures
end_pelgor

# 5. an XMILE file opens as its converted model, its view drawn
cp "$testdata/xmile/view_layout.xmile" "$work/models/layout.xmile"
open_in_pelgor "layout" "$work/out5.txt" "$work/out5.txt" "$pelgor" "$work/models/layout.xmile"
sleep 1.5
shot xmile_view
end_pelgor
# 6. the Variable options pane of a boxed word: Hide drop shadow takes the shadow off
boxed=$work/models/boxed.mdl
sketch_model "$boxed" "Tank = INTEG(1, 10) ~~|" "10,1,Tank,150,200,40,20,3,3,0,0,-1,0,0,0"
open_in_pelgor "boxed.mdl" "$work/out6.txt" "$work/out6.txt" "$pelgor" "$boxed"
sleep 1.5
eval "$(xdotool getwindowgeometry --shell "$window")"
# the sketch's point (0, 0) on the screen, in this harness's fonts and tool bars
ox=$((X + 38)) oy=$((Y + 84))
below_box=$((oy + 200 + 21))   # inside the shadow, 2 units under the box's lower edge
pixel() { import -window root "$work/px.png"; convert "$work/px.png" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:; }
shot shadow_before
[ "$(pixel $((ox + 150)) "$below_box")" = "192,192,192" ] || fail "no shadow to begin with: $(pixel $((ox + 150)) "$below_box")"
menu 2   # the move tool: the locked sketch opens no panes
xdotool mousemove $((ox + 150)) $((oy + 200)) click 3
sleep 0.5
pane=$(wait_for_window "^Variable options\$") || fail "no Variable options pane"
xdotool windowactivate --sync "$pane" >/dev/null 2>&1
sleep 0.3
xdotool key Tab space   # from the shape choice to Hide drop shadow
sleep 0.5
shot shadow_pane
xdotool key Escape
sleep 0.8
shot shadow_after
[ "$(pixel $((ox + 150)) "$below_box")" = "255,255,255" ] || fail "the shadow is still drawn: $(pixel $((ox + 150)) "$below_box")"
save "$boxed" || fail "Ctrl+S wrote nothing"
end_pelgor
echo PASS
