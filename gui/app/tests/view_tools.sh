#!/usr/bin/env bash
# The view list and the hide-level list below the sketch, driven by keys (run through
# scripts/xvfb-test.sh): picking the second view draws it; picking "every level" shows an
# object of a higher level that level 0 hides.
# usage: view_tools.sh PELGOR MODEL   (a model whose second view has an object at level 3)
set -u
. "$(dirname "$0")/gui_session.sh"
pelgor=$1 model=$2
name=$(basename "$model")
cp "$model" "$work/$name"
start_window_manager
open_in_pelgor "$name" "$work/out.txt" "$work/out.txt" "$pelgor" "$work/$name"

# the window's picture once it has settled
settled_shot() {
    rm -f "$work/prev.png"
    for i in $(seq 1 100); do
        sleep 0.3
        import -window "$window" "$work/shot.png" 2>/dev/null || continue
        if [ -f "$work/prev.png" ] && [ "$(compare -metric AE "$work/prev.png" "$work/shot.png" null: 2>&1)" = "0" ]; then
            cp "$work/shot.png" "$1"
            return 0
        fi
        cp "$work/shot.png" "$work/prev.png"
    done
    return 1
}
# pixels that differ between the sketch panes of two pictures (the bar below the sketch,
# whose lists change too, left out)
differ() {
    local h
    h=$(identify -format %h "$1")
    convert "$1" -crop "x$((h - 80))+0+0" +repage "$work/a.png"
    convert "$2" -crop "x$((h - 80))+0+0" +repage "$work/b.png"
    compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 | awk '{ printf "%d", $1 }'
}

settled_shot "$work/first.png" || fail "first view never settled"
eval "$(xdotool getwindowgeometry --shell "$window")"
# the view list is at the bottom left
xdotool mousemove --window "$window" 150 $((HEIGHT - 30)) click 1
sleep 0.7
xdotool key Down Return
settled_shot "$work/second.png" || fail "second view never settled"
[ "$(differ "$work/first.png" "$work/second.png")" -gt 1000 ] || fail "the second view looks like the first"

# the hide-level list sits right of the view list (the harness fixes fonts and dots per
# inch, so it is always here); its last entry is every level
xdotool mousemove --window "$window" 480 $((HEIGHT - 30)) click 1
sleep 0.7
xdotool key End Return
settled_shot "$work/all_levels.png" || fail "never settled after the level change"
changed=$(differ "$work/second.png" "$work/all_levels.png")
[ "$changed" -gt 200 ] || fail "every level shows nothing more ($changed pixels changed)"

close_window "$window" "$pid" || fail "still running 10 s after Alt+F4"
wait "$pid" || fail "exit status $?"
echo PASS
