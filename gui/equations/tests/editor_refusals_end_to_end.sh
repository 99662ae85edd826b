#!/usr/bin/env bash
# The equation editor's units and refusals seen from outside, in a fresh pelgor with its
# settings file on disk: units the model has never used (person, person/Year, 1/Year,
# Year) are typed into the units box, checked with the page's check button and saved with
# Escape, and the saved file passes pelgor-cli check --units; an edit the parser refuses
# (a text that does not parse, an unknown name) stays in the pane on Escape and on the
# close box until it is corrected; Escape with the completion list open closes only the
# list, and the list goes when the focus leaves the text. Screenshots go to SHOTS.
# usage: editor_refusals_end_to_end.sh PELGOR PELGOR_CLI SHOTS   (run through scripts/xvfb-test.sh)
set -u
. "$(dirname "$0")/../../app/tests/gui_session.sh"
pelgor=$1 cli=$2 shots=$3
mkdir -p "$work/models" "$shots"
use_private_home
export PELGORHOME=$work/home
printf '[pelgor]\nCheckForUpdatesOnStartup=1,1\nDarkMode=0\nStartEmpty=1\n' >"$PELGORHOME/.pelnil.ini"
model=$work/models/population.mdl
cat >"$model" <<'MODEL'
{UTF-8}
Population = INTEG(births - deaths, 100)
	~	
	~		|

births = Population * birth rate
	~	
	~		|

deaths = Population / average lifetime
	~	
	~		|

birth rate = 0.03
	~	
	~		|

average lifetime = 70
	~	
	~		|

MODEL
model_time_bounds Year 50 >>"$model"
sketch_view >>"$model" <<'WORDS'
10,1,Population,200,150,40,20,8,3,0,0,0,0,0,0,0,0,0,0,0,0
10,2,births,400,150,40,20,8,3,0,0,0,0,0,0,0,0,0,0,0,0
10,3,deaths,600,150,40,20,8,3,0,0,0,0,0,0,0,0,0,0,0,0
10,4,birth rate,400,300,40,20,8,3,0,0,0,0,0,0,0,0,0,0,0,0
10,5,average lifetime,600,300,40,20,8,3,0,0,0,0,0,0,0,0,0,0,0,0
WORDS

start_window_manager
open_in_pelgor population.mdl "$work/out.txt" "$work/out.txt" "$pelgor" "$model"
sleep 1
close_message_window || fail "the message window did not close"
xdotool windowactivate --sync "$window" >/dev/null 2>&1
eval "$(xdotool getwindowgeometry --shell "$window")"
main_x=$X main_y=$Y
step=0
shot() { step=$((step + 1)); import -window root "$shots/editor_refusals_$step-$1.png"; }
editor_window() { xdotool search --onlyvisible --name "^Equation Editor\$" 2>/dev/null | head -1; }
error_box() { xdotool search --onlyvisible --name "^Error\$" 2>/dev/null | head -1; }

# T and a click on the word at sketch position SX SY; the sketch's place below the menu and
# tool bars is found on the first word, by trying a few heights
dy=
open_word() {
    local sx=$1 sy=$2 tries=${dy:-60 80 100 120 140} try
    for try in $tries; do
        xdotool windowactivate --sync "$window" >/dev/null 2>&1
        xdotool key Escape; xdotool key T; sleep 0.3
        xdotool mousemove $((main_x + 37 + sx)) $((main_y + sy + try)) click 1; sleep 1
        editor=$(editor_window)
        if [ -n "$editor" ]; then dy=$try; break; fi
    done
    [ -n "$editor" ] || { shot no_editor; fail "T and a click on the word at $sx,$sy opened no editor"; }
    xdotool windowactivate --sync "$editor" >/dev/null 2>&1
    eval "$(xdotool getwindowgeometry --shell "$editor")"
    ed_x=$X ed_y=$Y ed_w=$WIDTH
}
# places in the editor pane, from its top left corner
click_units() { xdotool mousemove $((ed_x + 277)) $((ed_y + 92)) click 1; sleep 0.3; }
click_text() { xdotool mousemove $((ed_x + 340)) $((ed_y + 520)) click 1; sleep 0.3; }
click_check() { xdotool mousemove $((ed_x + 31)) $((ed_y + 264)) click 1; sleep 1; }
click_close_box() { xdotool mousemove $((ed_x + ed_w - 12)) $((ed_y + 9)) click 1; sleep 1.5; }

# units the model has never used: typed, checked, saved with Escape
for row in "200 150 person" "400 150 person/Year" "600 150 person/Year" "400 300 1/Year" "600 300 Year"; do
    set -- $row
    open_word "$1" "$2"
    click_units
    xdotool key ctrl+a; xdotool type --delay 30 "$3"
    click_check
    [ -z "$(error_box)" ] || { shot units_refused; fail "the check refused the unit $3"; }
    [ -n "$(editor_window)" ] || fail "the check closed the editor"
    [ "$3" = "1/Year" ] && shot units_typed
    xdotool key Escape; sleep 1.5
    [ -z "$(error_box)" ] || { shot units_refused; fail "the save refused the unit $3"; }
    [ -z "$(editor_window)" ] || { shot still_open; fail "Escape left the editor open after the unit $3"; }
done
save_with_ctrl_s "$model" || fail "Ctrl+S wrote nothing"
for units in "person" "person/Year" "1/Year"; do
    grep -q "~	$units\$" "$model" || fail "the unit $units is not in the file: $(grep -n '~' "$model" | head -12)"
done
PELGORHOME=$work/home "$cli" check --units "$model" >"$work/check.txt" 2>&1 ||
    fail "pelgor-cli check --units fails: $(cat "$work/check.txt")"

# an edit the parser refuses stays in the pane, on Escape and on the close box
open_word 400 300
click_text
xdotool key ctrl+a; xdotool type --delay 30 "0.03 +"
xdotool key Escape; sleep 1.5
[ -n "$(editor_window)" ] || fail "Escape closed the editor on a text that does not parse"
click_close_box
[ -n "$(editor_window)" ] || fail "the close box closed the editor on a text that does not parse"
shot refused_kept
# an unknown name: the refusal is said, and the pane stays
click_text
xdotool key ctrl+a; xdotool type --delay 30 "0.03 * no such name"
xdotool key Escape; sleep 1.5
box=$(error_box)
if [ -n "$box" ]; then xdotool windowactivate --sync "$box" >/dev/null 2>&1; xdotool key Return; sleep 1; fi
[ -n "$(editor_window)" ] || fail "Escape closed the editor on an unknown name"

# the completion list: Escape closes it alone; it goes when the focus leaves the text
completion_list() { xdotool search --onlyvisible --name "^pelgor\$" 2>/dev/null | head -1; }
xdotool windowactivate --sync "$(editor_window)" >/dev/null 2>&1
click_text
xdotool key ctrl+a; xdotool type --delay 80 "IN"; sleep 0.7
[ -n "$(completion_list)" ] || { shot no_list; fail "typing IN showed no completion list"; }
xdotool key Escape; sleep 1
[ -z "$(completion_list)" ] || fail "Escape left the completion list open"
[ -n "$(editor_window)" ] || fail "Escape with the completion list open closed the editor"
xdotool type --delay 80 "T"; sleep 0.7
[ -n "$(completion_list)" ] || fail "typing INT showed no completion list"
click_units; sleep 0.5
[ -z "$(completion_list)" ] || { shot list_stays; fail "the completion list stayed after the focus left the text"; }

# corrected, Escape closes the pane and the text is in the file
click_text
xdotool key ctrl+a; xdotool type --delay 30 "0.04"
xdotool key Escape; sleep 1.5
[ -z "$(editor_window)" ] || { shot still_open; fail "Escape left the editor open on a corrected text"; }
save_with_ctrl_s "$model" || fail "Ctrl+S wrote nothing"
tr -d ' \t\n' <"$model" | grep -q 'birthrate=0.04~1/Year' || fail "the corrected text is not in the file: $(grep -A3 '^birth rate' "$model")"
close_window "$window" "$pid" || fail "still running 10 s after Alt+F4"
wait "$pid" || fail "exit status $?"
echo PASS
