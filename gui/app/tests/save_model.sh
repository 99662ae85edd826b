#!/usr/bin/env bash
# Ctrl+S writes the shown model to its file, which then reads back whole: equations,
# views and settings, every settings line as the file had it (run through
# scripts/xvfb-test.sh).
# usage: save_model.sh PELGOR PELGOR_CLI MODEL
set -u
. "$(dirname "$0")/gui_session.sh"
pelgor=$1 cli=$2 model=$3
name=$(basename "$model")
mkdir -p "$work/models"
cp "$model" "$work/models/$name"
touch -d "2000-01-01" "$work/models/$name"
start_window_manager
open_in_pelgor "$name" "$work/out.txt" "$work/out.txt" "$pelgor" "$work/models/$name"
sleep 1
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key ctrl+s
saved=0
for i in $(seq 1 50); do
    [ "$(stat -c %Y "$work/models/$name")" -gt 946771200 ] && { saved=1; break; }
    sleep 0.2
done
[ $saved = 1 ] || fail "Ctrl+S wrote nothing"
close_window "$window" "$pid" || fail "still running 10 s after Alt+F4"
wait "$pid" || fail "exit status $?"
PELGORHOME=$work/home "$cli" check "$work/models/$name" >/dev/null || fail "the saved model does not pass its check"
grep -q "^\*Inventory" "$work/models/$name" || fail "the view went missing"
grep -q -a $'^:L\x7f<%^E!@' "$work/models/$name" || fail "the settings went missing"
# nothing was changed: every settings line of the file is written back as it stood
sed -n $'/^:L\x7f<%^E!@/,$p' "$model" | while IFS= read -r line; do
    grep -q -a -x -F -- "$line" "$work/models/$name" || { echo "lost: $line"; break; }
done >"$work/lost.txt"
[ -s "$work/lost.txt" ] && fail "a settings line was not kept: $(cat "$work/lost.txt")"
# the old file is kept as its backup copy (model.2mdl); nothing else may be left
backup="${name%.mdl}.2mdl"
cmp -s "$model" "$work/models/$backup" || fail "no backup copy of the old file"
ls "$work/models" | grep -q -v -e "^$name\$" -e "^$backup\$" && fail "temporary files left: $(ls "$work/models")"
echo PASS
