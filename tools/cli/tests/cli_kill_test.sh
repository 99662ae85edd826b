#!/bin/bash
# Kills "pelgor-cli run" and "pelgor-cli save" at random moments of their work (50 trials
# each) and checks what they leave: the previous file or the complete new one, never a
# damaged or missing file, nothing else in the folder, and the settings file intact.
# usage: cli_kill_test.sh PELGOR_CLI
cli=$1
. "$(dirname "$0")/cli_session.sh"
mkdir -p "$work/m"
trials=50

# A model with enough values that writing its run takes a while, in two versions whose
# runs differ.
model() {
    echo '{UTF-8}'
    for i in $(seq 1 150); do
        printf 'v%d = INTEG(%s * v%d, %d)\n\t~\t\n\t~\t\t|\n\n' "$i" "$2" "$i" "$i"
    done
    printf 'INITIAL TIME = 0\n\t~\t\n\t~\t\t|\n\nFINAL TIME = %d\n\t~\t\n\t~\t\t|\n\n' "$1"
    printf 'TIME STEP = 1\n\t~\t\n\t~\t\t|\n\nSAVEPER = 1\n\t~\t\n\t~\t\t|\n'
}
model 800 0.01 >"$work/m/new.mdl"
model 100 0.02 >"$work/m/old.mdl"
printf '[pelgor]\nMine=kept\n' >"$PELGORHOME/.pelnil.ini"
cp "$PELGORHOME/.pelnil.ini" "$work/settings_before"

# microseconds the command takes, to spread the kills over its whole length
duration() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
}
# runs the command and kills it after a random part of span microseconds
kill_at_random() {
    local span=$1
    shift
    local wait_us=$(((RANDOM * 32768 + RANDOM) % (span + 1)))
    "$@" >/dev/null 2>&1 &
    local pid=$!
    sleep "$(printf '%d.%06d' $((wait_us / 1000000)) $((wait_us % 1000000)))"
    kill -9 $pid 2>/dev/null
    wait $pid 2>/dev/null
}
# An unnamed temporary gets its name just before the rename that puts it in place: a kill
# in between, and only there, leaves it behind. Those are counted and removed; anything
# else in the folder is a fault.
strays=0
only_files() {
    local got
    if ls -A "$work/m" | grep -q '^\..*\.tmp-'; then
        strays=$((strays + 1))
        rm -f "$work"/m/.*.tmp-*
    fi
    got=$(ls -A "$work/m" | sort | tr '\n' ' ')
    [ "$got" = "$1" ] || fail "$2: the folder holds $got"
}
settings_intact() {
    grep -q '^Mine=kept$' "$PELGORHOME/.pelnil.ini" 2>/dev/null || fail "$1: the settings file lost the user's entry"
}

# run: the run data file is the previous run or the new one, whole
"$cli" run "$work/m/new.mdl" --run "$work/m/k" >/dev/null 2>&1 || fail "run: reference run"
"$cli" table "$work/m/k.ydfx" "$work/new.tab" >/dev/null 2>&1 || fail "run: reference table"
"$cli" run "$work/m/old.mdl" --run "$work/m/k" >/dev/null 2>&1 || fail "run: old run"
"$cli" table "$work/m/k.ydfx" "$work/old.tab" >/dev/null 2>&1 || fail "run: old table"
cp "$work/m/k.ydfx" "$work/old.ydfx"
span=$(duration "$cli" run "$work/m/new.mdl" --run "$work/m/k")
new_seen=0
for trial in $(seq 1 $trials); do
    cp "$work/old.ydfx" "$work/m/k.ydfx"
    kill_at_random "$span" "$cli" run "$work/m/new.mdl" --run "$work/m/k"
    if ! "$cli" table "$work/m/k.ydfx" "$work/got.tab" >/dev/null 2>&1; then
        fail "run trial $trial: the run data file is damaged or missing"
    elif cmp -s "$work/got.tab" "$work/new.tab"; then
        new_seen=$((new_seen + 1))
    elif ! cmp -s "$work/got.tab" "$work/old.tab"; then
        fail "run trial $trial: the run data file is neither the old run nor the new one"
    fi
    only_files "k.ydfx new.mdl old.mdl " "run trial $trial"
    settings_intact "run trial $trial"
done
echo "ok   run: $trials kills, $new_seen left the new run and the rest the old one"

# save: the model file is the old text or the complete new one
rm -f "$work/m/k.ydfx"
"$cli" save "$work/m/new.mdl" "$work/m/ref.mdl" >/dev/null 2>&1 || fail "save: reference"
cp "$work/m/ref.mdl" "$work/new_text"
rm -f "$work/m/ref.mdl" "$work/m/ref.2mdl"
span=$(duration "$cli" save "$work/m/new.mdl" "$work/m/t.mdl")
rm -f "$work/m/t.mdl" "$work/m/t.2mdl"
new_seen=0
for trial in $(seq 1 $trials); do
    cp "$work/m/old.mdl" "$work/m/t.mdl"
    rm -f "$work/m/t.2mdl"
    kill_at_random "$span" "$cli" save "$work/m/new.mdl" "$work/m/t.mdl"
    if cmp -s "$work/m/t.mdl" "$work/new_text"; then
        new_seen=$((new_seen + 1))
        cmp -s "$work/m/t.2mdl" "$work/m/old.mdl" || fail "save trial $trial: the backup is not the old model"
        only_files "new.mdl old.mdl t.2mdl t.mdl " "save trial $trial"
    elif cmp -s "$work/m/t.mdl" "$work/m/old.mdl"; then
        only_files "$(ls -A "$work/m" | grep -v '^\.' | sort | tr '\n' ' ')" "save trial $trial"
        [ ! -e "$work/m/t.2mdl" ] || cmp -s "$work/m/t.2mdl" "$work/m/old.mdl" ||
            fail "save trial $trial: a damaged backup"
    else
        fail "save trial $trial: the model file is damaged or missing"
    fi
    settings_intact "save trial $trial"
done
echo "ok   save: $trials kills, $new_seen left the new text and the rest the old one"

[ $strays -le 3 ] || fail "$strays kills left a temporary behind"
[ $failures -eq 0 ] && echo "ok   kills ($strays left a temporary between its naming and its rename)"
exit $((failures > 0))
