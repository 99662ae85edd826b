#!/bin/sh
# The analysis commands: loops of a three-loop model, its documentation against a fixture,
# the comparison of two runs that differ in one constant and of datasets; bad input exits
# non-zero, and a file that cannot be written says why.
# usage: cli_analysis_test.sh PELGOR_CLI MODELS_DIR FIXTURES_DIR
cli=$1
models=$2
fixtures=$3
. "$(dirname "$0")/cli_session.sh"

cp "$models/tools_stocks.mdl" "$work/model.mdl"
expect_exit "1 loops" 0 loops "$work/model.mdl" stock
printf '%s\n' "Loop Number 1 of length 1" "  stock" "       flow" \
    "Loop Number 2 of length 1" "  stock" "       drain" \
    "Loop Number 3 of length 2" "  stock" "       crowding" "       drain" >"$work/loops.expected"
cmp -s "$work/out" "$work/loops.expected" || { fail "1 loops text"; diff "$work/loops.expected" "$work/out"; }
expect_exit "2 loops of a constant" 1 loops "$work/model.mdl" capacity
grep -q "Only levels and auxiliaries" "$work/err" || fail "2 message"
expect_exit "3 loops of an unknown name" 1 loops "$work/model.mdl" nothing
grep -q "The variable nothing does not exist" "$work/err" || fail "3 message"
expect_exit "4 loops without a variable" 2 loops "$work/model.mdl"

# Numbering, uses, equations, comments, units and range; written to a file it has the index.
expect_exit "5 document" 0 document "$work/model.mdl" "$work/doc.txt" --options "0,0,0,0,1,1,1,1,1,0,0,1,0,1,0,1,0,1,0,0,75,"
cmp -s "$work/doc.txt" "$fixtures/tools_stocks_document.txt" ||
    { fail "5 document text"; diff "$fixtures/tools_stocks_document.txt" "$work/doc.txt"; }
expect_exit "6 document with the defaults" 0 document "$work/model.mdl" "$work/plain.txt"
head -n 8 "$work/plain.txt" | tail -n 3 >"$work/head"
printf 'stock = INTEG(flow - drain, 10)\n\tUnits: widgets\n\t\t\tThe stock of widgets.\n' >"$work/head.expected"
cmp -s "$work/head" "$work/head.expected" || { fail "6 document head"; diff "$work/head.expected" "$work/head"; }
# A damaged option line: words keep their defaults, a line width of -5 still wraps lines.
expect_exit "6b document with a damaged option line" 0 document "$work/model.mdl" "$work/bad.txt" --options ",,x,NA,,|||,"
cmp -s "$work/bad.txt" "$work/plain.txt" || fail "6b damaged line"
expect_exit "6c document with a negative width" 0 document "$work/model.mdl" "$work/narrow.txt" --options "0,0,0,0,0,1,1,1,1,0,0,1,0,1,0,0,0,1,0,0,-5,"
grep -q "stock = INTEG" "$work/narrow.txt" || fail "6c text"
grep -q "too long" "$work/err" && fail "6c message"
expect_exit "7 document into a missing folder" 1 document "$work/model.mdl" "$work/none/doc.txt"
[ ! -e "$work/none" ] || fail "7 folder made"
grep -q "Could not open $work/none/doc.txt for writing: No such file or directory" "$work/err" || fail "7 reason"
# The message names the system's reason also when the folder is a file, and when the disk
# fills it names the write, not the open (a size limit of 0 fails every write to a regular
# file; the messages go through a pipe, which it does not stop; /dev/full is written where
# it is, through a link).
: >"$work/plain"
expect_exit "7b document into a file's name" 1 document "$work/model.mdl" "$work/plain/doc.txt"
grep -q "Could not open $work/plain/doc.txt for writing: Not a directory" "$work/err" || fail "7b reason"
(trap '' XFSZ; ulimit -f 0; "$cli" document "$work/model.mdl" "$work/full.txt" 2>&1; echo "exit $?") | cat >"$work/err"
grep -q "The documentation $work/full.txt could not be written: writing it failed: File too large" "$work/err" &&
    grep -q "^exit 1$" "$work/err" && [ ! -e "$work/full.txt" ] && echo "ok   7c document onto a full disk" ||
    { fail "7c full disk"; cat "$work/err"; }
ln -s /dev/full "$work/device.txt"
expect_exit "7d document onto a full device" 1 document "$work/model.mdl" "$work/device.txt"
grep -q "The documentation $work/device.txt could not be written: writing it failed: No space left on device" \
    "$work/err" || { fail "7d reason"; cat "$work/err"; }
expect_exit "8 document of a missing model" 1 document "$work/none.mdl" "$work/doc2.txt"
[ ! -e "$work/doc2.txt" ] || fail "8 file written"

# Two runs that differ only in the growth rate.
sed 's/growth rate = 0.1/growth rate = 0.2/' "$work/model.mdl" >"$work/changed.mdl"
expect_exit "9 first run" 0 run "$work/model.mdl" --run base
expect_exit "9b second run" 0 run "$work/changed.mdl" --run changed
expect_exit "10 compare" 0 compare "$work/base.ydfx" "$work/changed.ydfx" "$work/compare.tab"
grep -q "^Runs compare $work/base.ydfx and $work/changed.ydfx	$" "$work/compare.tab" || fail "10 title row"
grep -q "^growth rate	Constant	value		0.1	0.2	$" "$work/compare.tab" || { fail "10 constant row"; cat "$work/compare.tab"; }
[ "$(grep -c "Constant" "$work/compare.tab")" -eq 1 ] || fail "10 only one constant differs"
expect_exit "11 compare a run with itself" 1 compare "$work/base.ydfx" "$work/base.ydfx" "$work/self.tab"
grep -q "same run" "$work/err" || fail "11 message"
[ ! -e "$work/self.tab" ] || fail "11 file written"
expect_exit "12 compare a missing run" 1 compare "$work/base.ydfx" "$work/none.ydfx" "$work/none.tab"
expect_exit "13 compare without an output" 2 compare "$work/base.ydfx" "$work/changed.ydfx"
expect_exit "13b compare onto a full device" 1 compare "$work/base.ydfx" "$work/changed.ydfx" "$work/device.txt"
grep -q "The table $work/device.txt could not be written: writing it failed: No space left on device" "$work/err" ||
    { fail "13b reason"; cat "$work/out" "$work/err"; }

# Two datasets that differ in one value (and a third with one more series and a time moved)
# list their data; two equal ones list nothing.
printf 'x\n0 1\n1 2\n2 3\n' >"$work/d1.dat"
printf 'x\n0 1\n1 2.5\n2 3\n' >"$work/d2.dat"
printf 'x\n0 1\n1 2\n2 3\n' >"$work/same.dat"
printf 'x\n0 1\n1 2\n3 3\ny\n0 5\n' >"$work/more.dat"
for d in d1 d2 same more; do "$cli" import "$work/$d.dat" >/dev/null 2>&1 || fail "14 import $d"; done
expect_exit "14 compare two datasets" 0 compare "$work/d1.ydfx" "$work/d2.ydfx" "$work/data.tab"
grep -q "^x	Data	from time	1	2	2.5	$" "$work/data.tab" || { fail "14a data row"; cat "$work/data.tab"; }
[ "$(grep -c "	Data	" "$work/data.tab")" -eq 1 ] || { fail "14b only x differs"; cat "$work/data.tab"; }
expect_exit "15 compare equal datasets" 0 compare "$work/d1.ydfx" "$work/same.ydfx" "$work/same.tab"
! grep -q "	Data	" "$work/same.tab" || { fail "15a a difference listed"; cat "$work/same.tab"; }
expect_exit "16 compare with a dataset of more series" 0 compare "$work/d1.ydfx" "$work/more.ydfx" "$work/more.tab"
grep -q "^Time	Data	from time	2	2	3	$" "$work/more.tab" || { fail "16a axis row"; cat "$work/more.tab"; }
grep -q "^y	Data	missing		\*\*\*		$" "$work/more.tab" || { fail "16b missing series"; cat "$work/more.tab"; }

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
