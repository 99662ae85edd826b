#!/bin/sh
# "pelgor-cli sensitivity" with a sensitivity-to-all control file: the report worked out by
# hand, the same file on 1 and 16 worker threads, one simulation's table against a plain
# run of the model with that constant changed, and the uses that must fail.
# usage: cli_sens_all_test.sh PELGOR_CLI MODELS_FOLDER
cli=$1
models=$2
. "$(dirname "$0")/cli_session.sh"
mkdir -p "$work/m"
cp "$models/sens_growth.mdl" "$work/m/"
cd "$work/m" || exit 1
printf '400,A\n' >all.ysc
printf '3,G\ngrowth rate=VECTOR(0,0.2,0.1)\n' >grid.ysc
printf 'Stock\nTwice\n' >keep.lst
printf 'Stock/1\nTwice/0.5\n' >pay.ypd

# The sensitivity block and what follows it (the header before it holds the run's time).
block() {
    python3 -c '
import struct, sys
data = open(sys.argv[1], "rb").read()
at = struct.unpack_from("<Q", data, 132)[0]
sys.stdout.buffer.write(data[at:])' "$1"
}

expect_exit "one thread" 0 sensitivity sens_growth.mdl all.ysc --save-list keep.lst --payoff pay.ypd --run one \
    --threads 1 --report one.txt
expect_exit "sixteen threads" 0 sensitivity sens_growth.mdl all.ysc --save-list keep.lst --payoff pay.ypd \
    --run many --threads 16 --report many.txt
block one.ydfx >one.block
block many.ydfx >many.block
[ -s one.block ] && cmp -s one.block many.block || fail "1 and 16 threads: the blocks differ"
cmp -s one.txt many.txt || fail "1 and 16 threads: the reports differ"

# growth rate 0.09: Stock 100, 109, 118.81; 0.11: 100, 111, 123.21 (base 100, 110, 121);
# Twice is 2 Stock at half the weight, so the change in payoff is twice Stock's. The lines
# are listed in the reverse of the file's order, as the results window keeps them.
printf 'Sensitivity to all report\n\nPayoff parameter\tWeight used\nTwice\t0.5\nStock\t1\n\n' >expected.txt
printf 'Constants are changed by \302\26110 %% (or if constant = 0, by \302\2610.1)\n' >>expected.txt
printf 'Constant\tDefault value\t-10%% value\t+10%% value\tChange in payoff -10%%\tChange in payoff +10%%\n' >>expected.txt
printf 'growth rate\t0.1\t0.09\t0.11\t-6.38\t6.42\nother constant\t7\t6.3\t7.7\t0\t0\n' >>expected.txt
cmp -s expected.txt one.txt || { fail "report"; diff expected.txt one.txt; }

# Simulation 1 (growth rate -10 %) against a plain run with growth rate 0.09
sed 's/^growth rate= 0.1$/growth rate= 0.09/' sens_growth.mdl >plain.mdl
expect_exit "plain run" 0 run plain.mdl --run plain --table plain.tab
expect_exit "simulation table" 0 table one.ydfx sim1.tab --simulation 1
column() { awk -F '\t' -v name="$2" 'NR == 1 { for (i = 1; i <= NF; i++) if ($i == name) c = i; next } { print $c }' "$1"; }
for v in Stock Twice "growth rate"; do
    [ -n "$(column sim1.tab "$v")" ] && [ "$(column sim1.tab "$v")" = "$(column plain.tab "$v")" ] ||
        fail "simulation 1: $v differs from the plain run"
done
expect_exit "base table" 0 table one.ydfx sim0.tab --simulation 0
expect_exit "whole table" 0 table one.ydfx whole.tab
cmp -s sim0.tab whole.tab || fail "simulation 0 is not the base run's table"

expect_exit "past the last simulation" 1 table one.ydfx sim5.tab --simulation 5 &&
    { grep -q "no simulation 5" "$work/err" || fail "past the last simulation: no message"; }
expect_exit "report of a grid run" 1 sensitivity sens_growth.mdl grid.ysc --save-list keep.lst --run grid \
    --report grid.txt
[ -e grid.txt ] && fail "report of a grid run: a report"
# A report that cannot be written says which step failed and the system's reason: a full
# disk (a link to /dev/full, written where it is) and a folder that does not exist.
ln -s /dev/full full.txt
for row in "full.txt|writing it failed: No space left on device" \
    "absent/r.txt|making the new file failed: No such file or directory"; do
    out=${row%%|*} said=${row#*|}
    expect_exit "report to $out" 1 sensitivity sens_growth.mdl all.ysc --save-list keep.lst --payoff pay.ypd \
        --run full --report "$out" &&
        { grep -q "The sensitivity-to-all report $work/m/$out could not be written: $said" "$work/err" ||
            { fail "report to $out: $(cat "$work/err")"; }; }
done
expect_exit "no threads" 2 sensitivity sens_growth.mdl all.ysc --save-list keep.lst --threads 0
expect_exit "a negative simulation" 2 table one.ydfx x.tab --simulation -1

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
