#!/usr/bin/env bash
# The spell check from the outside (run through scripts/xvfb-test.sh, with the system's
# English dictionary): Model > Spelling lists the misspelt variable name, its suggestion
# "Population" is picked and Replace renames the variable; after Close and Ctrl+S the file
# uses the new name in every equation and pelgor-cli check passes; screenshots of the
# dialog; the program then ends with status 0.
# usage: spell_session.sh PELGOR PELGOR_CLI MODEL [SHOTS_FOLDER]
set -u
. "$(dirname "$0")/../../app/tests/gui_session.sh"
pelgor=$1 cli=$2 model=$3 shots=${4:-$work}
use_private_home
mkdir -p "$work/models" "$shots"
cp "$model" "$work/models/spelling.mdl"
file=$work/models/spelling.mdl
shot() { import -window root "$shots/spell_session_$1.png" 2>/dev/null; }

start_window_manager
cd "$work/models"
open_in_pelgor spelling.mdl "$work/out.txt" "$work/err.txt" "$pelgor" "$file"
sleep 1
# Model > Spelling, asked up to three times, as the keys may come before the focus
dialog=
for attempt in 1 2 3; do
    xdotool windowactivate --sync "$window" >/dev/null 2>&1
    xdotool key alt+m
    sleep 0.5
    xdotool key p
    dialog=$(wait_for_window "^Spell Check\$") && break
    xdotool key Escape
done
[ -n "$dialog" ] || { shot no_dialog; fail "Model > Spelling opened no spell-check dialog"; }
xdotool windowactivate --sync "$dialog" >/dev/null 2>&1
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$dialog" | sed 's/^/dialog_/')"
at() { xdotool mousemove $((dialog_X + $1)) $((dialog_Y + $2)) click 1; sleep 0.5; }
at 54 52    # the misspelt name
at 54 332   # its first suggestion, "Population"
shot suggestion
at 410 318  # Replace
shot replaced
at 581 478  # OK closes the dialog
for i in $(seq 1 25); do xdotool search --onlyvisible --name "^Spell Check\$" >/dev/null 2>&1 || break; sleep 0.2; done
xdotool search --onlyvisible --name "^Spell Check\$" >/dev/null 2>&1 && { shot dialog_stays; fail "the dialog stayed open"; }
save_with_ctrl_s "$file" || fail "Ctrl+S wrote nothing"
sleep 0.5
shot saved
grep -q "Popluation" "$file" && fail "the old name is still in the file: $(grep -n Popluation "$file" | head -3)"
grep -q "^Population = INTEG(births, 100)" "$file" || fail "the stock was not renamed: $(head -4 "$file")"
grep -q "^births = Population \* Birth rate" "$file" || fail "the flow does not use the new name: $(grep -A1 '^births' "$file")"
"$cli" check "$file" >/dev/null 2>&1 || fail "pelgor-cli check refuses the renamed model"
close_window "$window" "$pid" || { shot no_exit; fail "still running 10 s after Alt+F4"; }
wait "$pid" || fail "exit status $?"
echo PASS
