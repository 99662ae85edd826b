#!/bin/sh
# Many "pelgor-cli run"s of one model to the same run name at the same time: each one
# replaces the run data file whole, so every run exits 0 and says where its run went, and
# the file left at the end is a whole run whose table is that of a run made alone.
# usage: cli_parallel_test.sh PELGOR_CLI MODEL
cli=$1
. "$(dirname "$0")/cli_session.sh"
cp "$2" "$work/model.mdl"

"$cli" run "$work/model.mdl" --run alone --table "$work/alone.tab" >/dev/null 2>&1 || fail "a run alone"
rounds=10 together=16
round=1
while [ "$round" -le "$rounds" ]; do
    i=1
    while [ "$i" -le "$together" ]; do
        ( "$cli" run "$work/model.mdl" --run same >"$work/out.$round.$i" 2>&1
          echo $? >"$work/code.$round.$i" ) &
        i=$((i + 1))
    done
    wait
    round=$((round + 1))
done
bad=0
for code in "$work"/code.*; do
    n=${code##*/code.}
    if [ "$(cat "$code")" != 0 ] || ! grep -q "written to $work/same.ydfx" "$work/out.$n"; then
        bad=$((bad + 1))
        [ "$bad" -le 3 ] && { echo "run $n exited $(cat "$code"):"; cat "$work/out.$n"; }
    fi
done
[ "$bad" -eq 0 ] || fail "$bad of $((rounds * together)) parallel runs failed"
"$cli" table "$work/same.ydfx" "$work/same.tab" >/dev/null 2>&1 || fail "the last file is no whole run"
cmp -s "$work/alone.tab" "$work/same.tab" || fail "the last file's table differs from a run made alone"

[ "$failures" -eq 0 ] || exit 1
echo "all $((rounds * together)) parallel runs passed"
