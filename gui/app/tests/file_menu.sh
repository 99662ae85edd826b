#!/usr/bin/env bash
# The File menu end to end (run through scripts/xvfb-test.sh): pelgor starts empty, File >
# Open takes a path typed into the file dialog, Save As writes the binary model
# "copy.ymfx" and retitles the window, and after a restart the recent-model entry opens
# that file again; every run ends with status 0 and no error in the log.
# usage: file_menu.sh PELGOR PELGOR_CLI MODEL [SCREENSHOT_FOLDER]
set -u
. "$(dirname "$0")/gui_session.sh"
pelgor=$1 cli=$2 model=$3 shots=${4:-}
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
mkdir -p "$work/models" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
"$cli" save "$model" "$work/models/m.mdl" >/dev/null || fail "no fixture"
start_window_manager
cd "$work"

shot() { [ -n "$shots" ] && import -window root "$shots/$1.png" 2>/dev/null; return 0; }

open_in_pelgor "Untitled" "$work/out1.txt" "$work/out1.txt" "$pelgor"
xdotool windowactivate --sync "$window" >/dev/null 2>&1
sleep 0.5
xdotool key ctrl+o
other_window_up || fail "no Open dialog"
sleep 1
# Ctrl+L opens the dialog's location field, which takes a whole path. The field completes
# names as they are typed and may swallow keys on a busy machine: then the path is typed
# again, slower.
opened=0
for delay in 30 80 150; do
    xdotool key ctrl+l
    sleep 0.5
    xdotool key ctrl+a
    xdotool type --delay $delay "$work/models/m.mdl"
    sleep 0.5
    xdotool key Return
    wait_title "m.mdl" 50 && { opened=1; break; }
    # the dialog took the path but the open is slow: wait for it rather than type the
    # path again into the main window
    if [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ]; then
        wait_title "m.mdl" 200 && opened=1
        break
    fi
done
[ $opened = 1 ] || { shot open_failed; fail "File > Open did not open the typed path: $(xdotool getwindowname "$window")"; }

xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key alt+f
sleep 0.7
xdotool key a
other_window_up || fail "no Save As dialog"
sleep 1
xdotool key ctrl+a
xdotool type --delay 20 "copy.ymfx"
sleep 0.3
shot save_as_dialog
xdotool key Return
wait_title "copy.ymfx" || fail "Save As did not retitle the window: $(xdotool getwindowname "$window")"
[ "$(head -c 4 "$work/models/copy.ymfx" | od -An -tx1 | tr -d ' ')" = "7ff71748" ] || fail "copy.ymfx is no binary model"
sleep 0.5
shot main_window_after_save_as
close_window "$window" "$pid" || fail "still running 10 s after Alt+F4"
wait "$pid" || fail "exit status $?"
grep -q "^ModelsOld0=$work/models/copy.ymfx\$" "$PELGORHOME/.pelnil.ini" || fail "the recent model was not stored"
grep -q "^ModelsOld1=$work/models/m.mdl\$" "$PELGORHOME/.pelnil.ini" || fail "the older model left the list"

# After a restart the File menu's recent entries open the models again: first the older
# m.mdl, then the saved copy. Closing m.mdl, which was not run, leaves its file as it was
# and keeps a recovery copy that an earlier session left beside it.
cp "$work/models/m.mdl" "$work/m.mdl.before"
# (-N: without it the program would reopen the model it ended with)
open_in_pelgor "Untitled" "$work/out2.txt" "$work/out2.txt" "$pelgor" -N
for expected in m.mdl copy.ymfx; do
    xdotool windowactivate --sync "$window" >/dev/null 2>&1
    sleep 0.5
    xdotool key alt+f
    sleep 0.7
    xdotool key Up  # from the top, Up wraps to the last item: the older of the two models
    sleep 0.3
    [ $expected = m.mdl ] && shot recent_models_menu
    xdotool key Return
    wait_title "$expected" || fail "the recent entry did not open $expected: $(xdotool getwindowname "$window")"
    # (planted while the model is open: opening a model beside such a copy offers it)
    [ $expected = m.mdl ] && echo "an earlier session" > "$work/models/m.3ymfx"
done
cmp -s "$work/m.mdl.before" "$work/models/m.mdl" || fail "closing the unrun m.mdl changed its file"
[ "$(cat "$work/models/m.3ymfx")" = "an earlier session" ] || fail "an earlier session's recovery copy went"
close_window "$window" "$pid" || fail "still running 10 s after Alt+F4"
wait "$pid" || fail "exit status $?"
# toolkit-internal reports are not the program's
cat "$work/out1.txt" "$work/out2.txt" | grep -v -e "Gtk-CRITICAL" -e "dconf" | grep -E -i "error|internal" && fail "error reported"
echo PASS
