#!/bin/sh
# Models whose variables are defined by data functions, run end to end: series, constants
# and lookups read from a comma file and a workbook (times down a column, along a row with
# an empty time cell, and as defined names), and from a run data file made by "run"
# (series with offset and scale, a constant's value at a time, a lookup's and a series'
# points). Values are checked against figures worked out by hand. Then the inputs that must
# fail with a clear message: a missing file, a text cell read as a number, cells beyond the
# sheet, an incomplete first cell, a variable missing from the run data file. A saved
# model keeps its calls.
# usage: cli_data_functions_test.sh PELGOR_CLI
cli=$1
. "$(dirname "$0")/cli_session.sh"
cd "$work" || exit 1
fail() { echo "FAIL $1"; cat out 2>/dev/null; failures=$((failures + 1)); }

# value TABLE VARIABLE TIME: the table's entry for the variable at that time.
value() {
    awk -F '\t' -v v="$2" -v t="$3" 'NR == 1 { for (i = 1; i <= NF; i++) if ($i == v) c = i; next }
        $1 == t { print $c }' "$1"
}
# expect TABLE VARIABLE TIME VALUE
expect() {
    got=$(value "$1" "$2" "$3")
    [ "$got" = "$4" ] || fail "$1: $2 at $3 is '$got', expected $4"
}

controls='INITIAL TIME = 0 ~ Month ~ |
FINAL TIME = 20 ~ Month ~ |
TIME STEP = 1 ~ Month ~ |
SAVEPER = 5 ~ Month ~ |'

printf 'time,price\n0,10\n10,20\n20,40\n' >d.csv
/usr/bin/python3 -W error - <<'PY' || exit 1
import openpyxl
from openpyxl.workbook.defined_name import DefinedName
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Prices"
# times along row 1 from B1; the empty time cell C1 drops the point 99 below it
for col, (t, v) in zip("BCDE", [(0, 1), (None, 99), (10, 3), (20, 5)]):
    if t is not None:
        ws[col + "1"] = t
    ws[col + "2"] = v
# defined names for the times and the values
for col, (t, v) in zip("BCD", [(0, 100), (10, 200), (20, 400)]):
    ws[col + "4"] = t
    ws[col + "5"] = v
wb.defined_names.append(DefinedName("times", attr_text="Prices!$B$4:$D$4"))
wb.defined_names.append(DefinedName("vals", attr_text="Prices!$B$5:$D$5"))
ws["B7"] = 2.5
ws["C7"] = "n/a"
# lookup points down column A from row 9, out of order on purpose
for row, (x, y) in zip(range(9, 12), [(20, 50), (0, 0), (10, 100)]):
    ws["A%d" % row] = x
    ws["B%d" % row] = y
wb.save("w.xlsx")
PY

cat >sheets.mdl <<EOF
{UTF-8}
price:= GET DIRECT DATA('d.csv', ',', 'A', 'B2') ~ \$ ~ |
cost:= GET XLS DATA('w.xlsx', 'Prices', '1', 'B2') ~ \$ ~ |
named:= GET XLS DATA('w.xlsx', 'Prices', 'times', 'vals') ~ \$ ~ |
k = GET DIRECT CONSTANTS('w.xlsx', 'Prices', 'B7') ~ dmnl ~ |
tab( GET XLS LOOKUPS('w.xlsx', 'Prices', 'A', 'B9')) ~ \$ ~ |
out = price + cost + named + k + tab(Time) ~ \$ ~ |
$controls
EOF
if "$cli" run sheets.mdl --table sheets.txt >out 2>&1; then
    # price 15 and 30; cost 2 and 4 (the 99 is no point); named 150 and 300; k 2.5;
    # the lookup sorted to (0,0) (10,100) (20,50): 50 and 75
    expect sheets.txt out 5 219.5
    expect sheets.txt out 15 411.5
    expect sheets.txt k 0 2.5
    expect sheets.txt price 20 40
    echo "ok   spreadsheet functions"
    # the calls are written back as they were read: the saved model runs the same
    "$cli" save sheets.mdl again.mdl >out 2>&1 || fail "save of sheets.mdl"
    grep -q "GET XLS LOOKUPS('w.xlsx', 'Prices', 'A', 'B9')" again.mdl || fail "saved lookup call"
    if "$cli" run again.mdl --run again --table again.txt >out 2>&1; then
        cmp -s sheets.txt again.txt || fail "the saved model runs differently"
    else
        fail "run of the saved model"
    fi
else
    fail "run of sheets.mdl"
fi

cat >source.mdl <<EOF
{UTF-8}
stock = INTEG(inflow, 100) ~ u ~ |
inflow = 10 ~ u/Month ~ |
g( (0,0),(10,5),(20,40) ) ~ dmnl ~ |
c = 7 ~ dmnl ~ |
$controls
EOF
"$cli" run source.mdl --run base >out 2>&1 || fail "run of source.mdl"
cat >runs.mdl <<EOF
{UTF-8}
s:= GET YDF DATA('base', 'stock', 0, 0) ~ u ~ |
late:= GET YDF DATA('base.ydfx', 'stock', 10, 0.5) ~ u ~ |
k = GET YDF CONSTANTS('base', 'stock', 12) ~ u ~ |
kc = GET YDF CONSTANTS('base', 'c', 3) ~ dmnl ~ |
lk( GET YDF LOOKUPS('base', 'g', 0, 0)) ~ dmnl ~ |
ls( GET YDF LOOKUPS('base', 'stock', 0, 0)) ~ u ~ |
out = s + k + kc + lk(Time) + ls(Time) ~ u ~ |
shifted = late ~ u ~ |
$controls
EOF
if "$cli" run runs.mdl --table runs.txt >out 2>&1; then
    # stock is 100 + 10 t at the saved times 0, 5, ... 20; k is stock at 10, the saved
    # time nearer to 12; lk(5) = 2.5, lk(15) = 22.5
    expect runs.txt out 5 509.5
    expect runs.txt out 15 729.5
    expect runs.txt k 0 200
    # late's points lie at 10 + t/2: 10, 12.5, ... 20 with values 100, 150, ... 300
    expect runs.txt shifted 15 200
    expect runs.txt shifted 5 100
    echo "ok   run data file functions"
else
    fail "run of runs.mdl"
fi

# bad NAME EQUATION TEXT: a model whose x is defined by EQUATION must not run and must say TEXT.
bad() {
    printf '{UTF-8}\nx:= %s ~ u ~ |\ny = x ~ u ~ |\n%s\n' "$2" "$controls" >bad.mdl
    "$cli" run bad.mdl --run bad >out 2>&1
    code=$?
    if [ "$code" -eq 0 ] || [ "$code" -ge 128 ]; then fail "$1: exit $code"; return; fi
    grep -q "$3" out || { fail "$1: no message '$3'"; return; }
    echo "ok   $1"
}
bad "missing file" "GET XLS DATA('none.xlsx', 'Prices', '1', 'B2')" "The data file .*none.xlsx does not exist"
bad "cells beyond the sheet" "GET DIRECT DATA('d.csv', ',', 'A', 'ZZ900')" "cannot be read"
bad "incomplete first cell" "GET DIRECT DATA('d.csv', ',', 'A', 'B')" "must name a column and a row"
bad "variable not in the run" "GET YDF DATA('base', 'nothing', 0, 0)" "nothing is not in the run data file"
bad "missing run file" "GET YDF DATA('nobase', 'stock', 0, 0)" "nobase does not exist"
bad "alias without a chosen file" "GET XLS DATA('?prices', 'Prices', '1', 'B2')" "The data file ?prices does not exist"
printf '{UTF-8}\nk = GET XLS CONSTANTS(%s) ~ u ~ |\ny = k ~ u ~ |\n%s\n' "'w.xlsx', 'Prices', 'C7'" "$controls" >bad.mdl
"$cli" check bad.mdl >out 2>&1 && fail "text cell: the check passed"
grep -q "The cell C7 of .*w.xlsx (sheet Prices) is not a number" out || fail "text cell: no message"

[ "$failures" -eq 0 ] || exit 1
echo "all data function checks passed"
