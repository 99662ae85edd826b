#!/usr/bin/env bash
# Sensitivity runs from the outside (run through scripts/xvfb-test.sh): the Simulate menu
# opens the simulation control dialog; on its Sensitivity page the edit buttons open the
# sensitivity setup dialog, where a constant is added through the picker and given a
# range, and the save-list dialog, where two variables are ticked; each file is saved; the
# Sensitivity button runs them. The run file's sensitivity records equal those pelgor-cli
# sensitivity writes for the same files, and the program ends with status 0.
# usage: sensitivity_session.sh PELGOR PELGOR_CLI MODEL [SHOTS_FOLDER]
set -u
. "$(dirname "$0")/../../app/tests/gui_session.sh"
pelgor=$1 cli=$2 model=$3 shots=${4:-$work}
use_private_home
mkdir -p "$work/models" "$shots"
cp "$model" "$work/models/model.mdl"
start_window_manager
open_in_pelgor "model.mdl" "$work/out.txt" "$work/out.txt" "$pelgor" "$work/models/model.mdl"
sleep 1

open_simulation_control
click_in() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep 0.4; }
# the page's buttons keep to the dialog's right edge, the button row to its middle: the
# dialog is as wide as its widest page
eval "$(xdotool getwindowgeometry --shell "$dialog")"
edit_x=$((WIDTH - 88))
row_shift=$(( (WIDTH - 785) / 2 ))
# find_window TITLE: the visible window with exactly that title, waited for up to 5 s
find_window() { timeout 5 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }

# the run name, then the sensitivity page
click_in "$dialog" 420 49
xdotool key ctrl+a
xdotool type --delay 20 "gui_sens"
click_in "$dialog" 66 288
import -window "$dialog" "$shots/sensitivity_session_page.png" 2>/dev/null

# the control file: the setup dialog, a constant added through the picker
click_in "$dialog" $edit_x 58
setup=$(find_window "Sensitivity Simulation Setup")
[ -n "$setup" ] || fail "the edit button opened no setup dialog"
xdotool windowactivate --sync "$setup" >/dev/null 2>&1
sleep 0.5
import -window "$setup" "$shots/sensitivity_session_setup_empty.png" 2>/dev/null
click_in "$setup" 819 315
picker=$(find_window "Choose a variable")
[ -n "$picker" ] || fail "the add button opened no variable picker"
# the constants a run can vary, in order: growth rate (marked first), other constant
xdotool key Return
sleep 0.5
xdotool windowactivate --sync "$setup" >/dev/null 2>&1
# its range: 0 to 0.2, typed into the minimum and maximum cells
# (F2 opens a cell's editor, so no typed key is lost to its opening)
type_in_cell() {
    click_in "$setup" "$1" "$2"
    xdotool key F2
    sleep 0.3
    xdotool key ctrl+a
    xdotool type --delay 30 "$3"
    xdotool key Return
    sleep 0.2
}
type_in_cell 265 335 0
type_in_cell 345 335 0.2
# three simulations, and the file's name without extension
click_in "$setup" 290 164
xdotool key ctrl+a
xdotool type --delay 20 "3"
click_in "$setup" 300 46
xdotool type --delay 20 "sens"
sleep 0.3
import -window "$setup" "$shots/sensitivity_session_setup.png" 2>/dev/null
# Done saves the file (as sens.ysc) and ends the step
click_in "$setup" 481 470
for i in $(seq 1 25); do [ -e "$work/models/sens.ysc" ] && break; sleep 0.2; done
[ -e "$work/models/sens.ysc" ] || fail "Done wrote no control file"
[ "$(cat "$work/models/sens.ysc")" = $'3,M,1234,,0\ngrowth rate=RANDOM_UNIFORM(0,0.2)' ] ||
    fail "the control file reads: $(cat "$work/models/sens.ysc")"

# the save list: its dialog from the other edit button
xdotool windowactivate --sync "$dialog" >/dev/null 2>&1
click_in "$dialog" $edit_x 104
list=$(find_window "Save List")
[ -n "$list" ] || fail "the edit button opened no save-list dialog"
xdotool windowactivate --sync "$list" >/dev/null 2>&1
sleep 0.5
import -window "$list" "$shots/sensitivity_session_save_list_empty.png" 2>/dev/null
click_in "$list" 26 319
click_in "$list" 26 388
click_in "$list" 113 46
xdotool type --delay 20 "keep"
click_in "$list" 292 46
import -window "$list" "$shots/sensitivity_session_save_list.png" 2>/dev/null
[ "$(cat "$work/models/keep.lst" 2>/dev/null)" = $'Stock\nTwice' ] ||
    fail "the save list reads: $(cat "$work/models/keep.lst" 2>/dev/null)"
click_in "$list" 313 471
for i in $(seq 1 25); do xdotool search --onlyvisible --name "^Save List\$" >/dev/null 2>&1 || break; sleep 0.2; done

# Sensitivity runs both files once the dialog has gone
xdotool windowactivate --sync "$dialog" >/dev/null 2>&1
import -window "$dialog" "$shots/sensitivity_session_page_filled.png" 2>/dev/null
click_in "$dialog" $((360 + row_shift)) $((HEIGHT - 28))
wait_for_run_file "$work/models/gui_sens.ydfx" Simulate || fail "Sensitivity wrote no run file"
sleep 1

xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key ctrl+s
sleep 1
close_window "$window" "$pid" || fail "still running 10 s after Alt+F4"
wait "$pid" || fail "exit status $?"

# the page's names went into the model's settings lines
settings=$(sed -n $'/^:L\x7f<%^E!@/,$p' "$work/models/model.mdl")
grep -q "^18:sens.ysc\$" <<<"$settings" || fail "control file not stored: $(grep '^18:' <<<"$settings")"
grep -q "^20:keep.lst\$" <<<"$settings" || fail "save list not stored: $(grep '^20:' <<<"$settings")"

# the same files through pelgor-cli, and the sensitivity blocks of both run files
(cd "$work/models" && "$cli" sensitivity model.mdl sens.ysc --save-list keep.lst --run cli >/dev/null 2>&1) ||
    fail "pelgor-cli sensitivity failed"
block() {
    python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
at = struct.unpack_from('<Q', data, 132)[0]
done, n, first, _, _, p, c, s, _ = struct.unpack_from('<iiQi8sHHHH', data, at)
print('done', done, 'N', n, 'P', p, 'C', c, 'S', s)
size = c + s * n
for r in range(done):
    print(' '.join('%.17g' % v for v in struct.unpack_from('<%dd' % size, data, first + 8 * size * r)))
PY
}
gui=$(block "$work/models/gui_sens.ydfx") cli_block=$(block "$work/models/cli.ydfx")
[ "$gui" = "$cli_block" ] || fail "the runs differ:
$gui
---
$cli_block"
grep -q "^done 3 N 3 P 1 C 1 S 2\$" <<<"$gui" || fail "unexpected block: $gui"
echo PASS
