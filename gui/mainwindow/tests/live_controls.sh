#!/usr/bin/env bash
# The live-mode controls from the outside (run through scripts/xvfb-test.sh): in the
# simulation set-up, Constants... sets the production rate to 50 and the Drevlin button
# starts live mode with it, so the live run saved equals pelgor-cli's run of the model with
# production rate 50; a right click on the constant's word offers Slider Settings... and
# Override..., and each opens its dialog; Stop Live Simulation, Ctrl+S and Alt+F4 end
# cleanly.
# usage: live_controls.sh PELGOR PELGOR_CLI MODEL SHOTS
set -u
. "$(dirname "$0")/../../app/tests/gui_session.sh"
pelgor=$1 cli=$(realpath "$2") model=$3 shots=$4
use_private_home
mkdir -p "$work/gui" "$work/cli" "$shots"
cp "$model" "$work/gui/model.mdl"
sed 's/^production rate = 20$/production rate = 50/' "$model" > "$work/cli/model.mdl"
grep -q '^production rate = 50$' "$work/cli/model.mdl" || fail "the constant of the fixture was not changed"
shot() { import -window root "$shots/live-controls-$1.png" 2>/dev/null; }

start_window_manager
open_in_pelgor "model.mdl" "$work/out.txt" "$work/out.txt" "$pelgor" "$work/gui/model.mdl"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
# the production rate's word on the sketch
word_x=$((X + 307)) word_y=$((Y + 413))

# The set-up's Constants... button (its button row is centred under the page book), the
# production rate found by the list's filter, its value typed in, then OK
open_simulation_control
eval "$(xdotool getwindowgeometry --shell --prefix D "$dialog")"
row_x=$(( (DWIDTH - 880) / 2 )) row_y=$((DHEIGHT - 28))
xdotool mousemove --window "$dialog" $((576 + row_x)) "$row_y" click 1
constants=$(wait_for_window "^Change Constants\$") || { shot no-constants; fail "Constants... opened no list"; }
xdotool windowactivate --sync "$constants" >/dev/null 2>&1
sleep 0.5
xdotool type --delay 20 "production rate"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell --prefix C "$constants")"
xdotool mousemove --window "$constants" 245 120 click --repeat 2 --delay 100 1
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 20 "50"
xdotool key Return
sleep 0.3
shot constants
xdotool mousemove --window "$constants" $((CWIDTH / 2 - 30)) $((CHEIGHT - 30)) click 1
sleep 0.5
xdotool search --onlyvisible --name "^Change Constants\$" >/dev/null 2>&1 && { shot constants-open; fail "OK left the list open"; }

# the Drevlin button: live mode, its wait window comes and goes
xdotool windowactivate --sync "$dialog" >/dev/null 2>&1
xdotool mousemove --window "$dialog" $((159 + row_x)) "$row_y" click 1
for i in $(seq 1 50); do
    xdotool search --onlyvisible --name "^Simulate\$" >/dev/null 2>&1 || break
    sleep 0.2
done
xdotool search --onlyvisible --name "^Simulate\$" >/dev/null 2>&1 && { shot set-up-open; fail "the Drevlin button left the set-up open"; }
sleep 2
shot live
save_live_run from-set-up.ydfx
final=$(same_as_cli from-set-up.ydfx "$work/cli") || fail "$final"

# open_from_live_menu DOWNS TITLE: right click on the production rate, DOWNS times Down and
# Return; the dialog titled TITLE opens, and Escape closes it
open_from_live_menu() {
    xdotool windowactivate --sync "$window" >/dev/null 2>&1
    xdotool mousemove "$word_x" "$word_y" click 3
    sleep 1
    shot "menu-$1"
    for i in $(seq 1 "$1"); do xdotool key Down; done
    xdotool key Return
    local opened
    opened=$(wait_for_window "$2") || { shot "no-dialog-$1"; fail "the live menu's item $1 opened no dialog"; }
    sleep 0.5
    shot "dialog-$1"
    xdotool windowactivate --sync "$opened" >/dev/null 2>&1
    xdotool key Escape
    for i in $(seq 1 25); do
        xdotool search --onlyvisible --name "$2" >/dev/null 2>&1 || return 0
        sleep 0.2
    done
    fail "Escape left the dialog $2 open"
}
open_from_live_menu 1 "^Slider Settings : production rate\$"
open_from_live_menu 2 "^Live Override\$"

# Simulate > Stop Live Simulation; the set-up's settings are saved, then the program ends
# cleanly
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key alt+s
sleep 0.5
xdotool key t
sleep 2
save_with_ctrl_s "$work/gui/model.mdl" || fail "Ctrl+S wrote nothing"
close_window "$window" "$pid" || fail "still running 10 s after Alt+F4"
wait "$pid" || fail "exit status $?"
echo "live controls: final Inventory $final from the set-up's production rate 50, as pelgor-cli's"
