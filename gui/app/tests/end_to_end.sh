#!/usr/bin/env bash
# End to end under a private X server (run through scripts/xvfb-test.sh): pelgor opens a
# copy of a model, shows it maximised and titled with the file name, draws its sketch, and
# on Alt+F4 ends with status 0 within 10 s, its settings written and the unchanged model's
# file left as it was, nothing reported as an error.
# usage: end_to_end.sh PELGOR MODEL BUILD_DIR
set -u
. "$(dirname "$0")/gui_session.sh"
pelgor=$1 model=$2 build=$3
name=$(basename "$model")

mkdir -p "$work/models"
cp "$model" "$work/models/$name"
chmod 640 "$work/models/$name"
start_window_manager

open_in_pelgor "$name" "$work/stdout.txt" "$work/stderr.txt" "$pelgor" "$work/models/$name"
title=$(xdotool getwindowname "$window")
case "$title" in *"$name"*) ;; *) fail "title '$title' lacks $name" ;; esac

# Screenshots until two in a row are the same: the window has settled.
shot="$build/pelgor_${name%.mdl}.png"
previous="$work/previous.png"
settled=0
for i in $(seq 1 100); do
    sleep 0.3
    import -window "$window" "$work/shot.png" 2>/dev/null || continue
    if [ -f "$previous" ] && [ "$(compare -metric AE "$previous" "$work/shot.png" null: 2>&1)" = "0" ]; then
        settled=1
        break
    fi
    cp "$work/shot.png" "$previous"
done
[ $settled = 1 ] || fail "the window never settled"
cp "$work/shot.png" "$shot"

# Maximised: the window fills the screen's width.
width=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
[ "${width:-0}" -ge 1500 ] || fail "window is $width pixels wide, not maximised"

# The sketch pane (below the menu bar, above the view bar) holds a drawing: many colours
# and a clear spread of brightness.
height=$(identify -format %h "$work/shot.png")
convert "$work/shot.png" -crop "x$((height - 160))+0+80" +repage "$work/pane.png"
colours=$(identify -format %k "$work/pane.png")
spread=$(convert "$work/pane.png" -colorspace Gray -format "%[fx:standard_deviation]" info:)
[ "$colours" -ge 8 ] || fail "sketch pane has only $colours colours"
awk "BEGIN { exit !($spread > 0.02) }" || fail "sketch pane looks blank (deviation $spread)"

close_window "$window" "$pid" || fail "still running 10 s after Alt+F4"
wait "$pid"
status=$?
pid=
[ $status = 0 ] || fail "exit status $status"

grep -q "^ModelsOld0=$work/models/$name\$" "$PELGORHOME/.pelnil.ini" || fail "settings not written"
grep -q "^NewGui=.*1" "$PELGORHOME/.pelnil.ini" || fail "preferences not written"
# Closing the unchanged model left its file as it was, settings section and all.
cmp -s "$model" "$work/models/$name" || fail "closing the unchanged model changed its file"
[ "$(stat -c %a "$work/models/$name")" = 640 ] || fail "model file lost its permissions"
ls "$work/models" | grep -q -v "^$name\$" && fail "temporary files left: $(ls "$work/models")"

for log in "$work/stdout.txt" "$work/stderr.txt" "$PELGORERROR"/*.err; do
    [ -f "$log" ] || continue
    if grep -v "^$" "$log" | grep -E -i "error|internal|critical" | grep -v "log started"; then
        fail "error reported in $log"
    fi
done
echo "PASS: $shot"
