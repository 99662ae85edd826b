#!/usr/bin/env bash
# A game from the outside (run through scripts/xvfb-test.sh), driven by mouse and keys
# under a window manager: Simulate > Start Game, the game interval 5, Continue twice, a
# click on the gaming word g, 3 and Enter, Continue to FINAL TIME and End Game. The run
# file then holds the same series as pelgor-cli game --interval 5 --set g=3@10 writes, and
# the program ends with status 0. Screenshots of a pause and of the gaming values list go
# to the shots folder.
# usage: game_session.sh PELGOR PELGOR_CLI MODEL [SHOTS_FOLDER]
set -u
. "$(dirname "$0")/../../app/tests/gui_session.sh"
pelgor=$1 cli=$2 model=$3 shots=${4:-$work}
use_private_home
mkdir -p "$work/models" "$work/cli" "$shots"
cp "$model" "$work/models/model.mdl"
cp "$model" "$work/cli/model.mdl"
start_window_manager
open_in_pelgor "model.mdl" "$work/out.txt" "$work/out.txt" "$pelgor" "$work/models/model.mdl"
sleep 1
run_file=$work/models/Current.ydfx

# screen positions of the main window's 96 dpi layout, as the window manager places it:
# the Simulate menu's Start Game item, the gaming tool set (Gaming Values, Continue, End
# Game, the interval box) and the word g
tool() { xdotool mousemove "$1" "$2" click 1; }
gaming_values() { tool 99 61; }
go_on() { tool 131 61; }
end_game() { tool 196 61; }
interval_box() { tool 370 61; }
word_g() { tool 178 321; }

# saves_in FILE: the number of saved times in a run file (0 when it has none yet)
saves_in() { "$cli" table "$1" "$work/count.tab" >/dev/null 2>&1 && echo $(( $(wc -l <"$work/count.tab") - 1 )) || echo 0; }
# continue_to SAVES: Continue, then wait until the run file holds SAVES saved times
continue_to() {
    local i
    go_on
    for i in $(seq 1 50); do
        [ "$(saves_in "$run_file")" = "$1" ] && ! xdotool search --onlyvisible --name "^Simulating" >/dev/null 2>&1 &&
            { sleep 0.3; return 0; }
        sleep 0.2
    done
    fail "Continue left $(saves_in "$run_file") saved times in the run file, not $1"
}

xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key alt+s
sleep 0.5
tool 309 235
sleep 1.5
interval_box
xdotool key ctrl+a
xdotool type --delay 20 "5"
xdotool key Return
sleep 0.3

# the pause at 5 holds the saves of 0 to 4; at 10 those of 0 to 9
continue_to 5
continue_to 10
import -window "$window" "$shots/game_session_pause.png" 2>/dev/null

word_g
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 20 "3"
xdotool key Return
sleep 0.5

gaming_values
list=$(wait_for_window "^Change Constants\$") || fail "Gaming Values opened no list"
sleep 0.5
import -window "$list" "$shots/game_session_gaming_values.png" 2>/dev/null
xdotool windowactivate --sync "$list" >/dev/null 2>&1
xdotool key alt+F4
sleep 0.5
xdotool search --onlyvisible --name "^Change Constants\$" >/dev/null 2>&1 && fail "the list stayed open"

continue_to 15
continue_to 20
continue_to 21
end_game
sleep 1
import -window "$window" "$shots/game_session_ended.png" 2>/dev/null
close_window "$window" "$pid" || fail "still running 10 s after Alt+F4"
wait "$pid" || fail "exit status $?"

"$cli" game "$work/cli/model.mdl" --run cli --interval 5 --set g=3@10 >"$work/cli.txt" 2>&1 || fail "pelgor-cli game: $(cat "$work/cli.txt")"
"$cli" table "$run_file" "$work/played.tab" >/dev/null 2>&1 || fail "no table of the played run"
"$cli" table "$work/cli/cli.ydfx" "$work/cli.tab" >/dev/null 2>&1 || fail "no table of pelgor-cli's run"
cmp -s "$work/played.tab" "$work/cli.tab" || { diff "$work/played.tab" "$work/cli.tab" | head; fail "the played run differs from pelgor-cli game's"; }
# and g did change at 10
awk -F'\t' 'NR == 1 { for (i = 1; i <= NF; i++) if ($i == "g") c = i; next } { printf "%s ", $c }' "$work/played.tab" \
    >"$work/g"
[ "$(cat "$work/g")" = "1 1 1 1 1 1 1 1 1 1 3 3 3 3 3 3 3 3 3 3 3 " ] || fail "g in the played run: $(cat "$work/g")"
echo "game session passed"
