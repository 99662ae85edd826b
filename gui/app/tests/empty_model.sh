#!/usr/bin/env bash
# pelgor started without a model shows an empty, untitled model and ends with status 0
# through File > Exit (run through scripts/xvfb-test.sh). usage: empty_model.sh PELGOR
set -u
pelgor=$1
work=${PELGOR_TEST_WORK_DIR:?run me through scripts/xvfb-test.sh}
fail() { echo "FAIL: $*"; [ -n "${pid:-}" ] && kill -9 "$pid" 2>/dev/null; exit 1; }
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null' EXIT
sleep 0.5
cd "$work"
"$pelgor" >"$work/out.txt" 2>&1 &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name "Untitled" | head -1)
[ -n "$window" ] || fail "no window titled Untitled"
xdotool windowactivate --sync "$window" >/dev/null 2>&1
sleep 0.5
# the File menu by its mnemonic, then its Exit item
xdotool key alt+f
sleep 0.7
xdotool key x
for i in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
kill -0 "$pid" 2>/dev/null && fail "still running 10 s after File > Exit"
wait "$pid" || fail "exit status $?"
# toolkit-internal reports are not the program's
grep -v "Gtk-CRITICAL" "$work/out.txt" | grep -E -i "error|internal" && fail "error reported"
echo PASS
