#!/usr/bin/env bash
# What pelgor opens at start (run through scripts/xvfb-test.sh): "-N" gives an empty model;
# a path with blanks given as separate words, or quoted and followed by " -N", opens that
# file; without arguments the model shown at the last end opens again. Each start ends with
# status 0 on Alt+F4.
# usage: start_options.sh PELGOR MODEL
set -u
. "$(dirname "$0")/gui_session.sh"
pelgor=$1 model=$2
folder="$work/my models"
mkdir -p "$folder"
cp "$model" "$folder/two words.mdl"
path="$folder/two words.mdl"
settings="$PELGORHOME/.pelnil.ini"
start_window_manager

# start_and_close TITLE ARGS...: pelgor with ARGS shows a window titled with TITLE and ends.
start_and_close() {
    local title=$1
    shift
    open_in_pelgor "$title" "$work/out.txt" "$work/out.txt" "$pelgor" "$@"
    close_window "$window" "$pid" || fail "still running 10 s after Alt+F4 (started with: $*)"
    wait "$pid" || fail "exit status $? (started with: $*)"
    grep -v "Gtk-CRITICAL" "$work/out.txt" | grep -E -i "error|internal" && fail "error reported (started with: $*)"
    pid=
}

start_and_close "Untitled" -N
# the words are joined with blanks again: the whole text is the path
# shellcheck disable=SC2086
start_and_close "two words.mdl" $path
start_and_close "two words.mdl" "\"$path\"" -N
# without arguments the model shown when the program last ended opens again
start_and_close "two words.mdl"
grep -q "^Model=$path\$" "$settings" || fail "the settings' last model is $(grep '^Model=' "$settings")"
start_and_close "Untitled" -N
grep -q "^Model=()\$" "$settings" || fail "an untitled model at the end leaves $(grep '^Model=' "$settings")"
echo PASS
