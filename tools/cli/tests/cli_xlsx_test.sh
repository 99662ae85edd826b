#!/bin/sh
# "pelgor-cli table RUNFILE OUT.xlsx [--sheets]" on a run of the population model, the
# workbooks read by an independent reader: the Time row first, a row per variable, the
# sheet order and the routing by kind, the author and the column widths.
# usage: cli_xlsx_test.sh PELGOR_CLI MODEL_FILE
cli=$1
. "$(dirname "$0")/cli_session.sh"
cp "$2" "$work/population.mdl" || exit 1
cd "$work" || exit 1
"$cli" run population.mdl --run r >/dev/null 2>&1 || { echo "FAIL run"; exit 1; }
"$cli" table r.ydfx one.xlsx || { echo "FAIL table one sheet"; exit 1; }
"$cli" table r.ydfx seven.xlsx --sheets || { echo "FAIL table seven sheets"; exit 1; }
# a folder that is not there: a message and exit 1, nothing written
if "$cli" table r.ydfx missing/x.xlsx 2>err; then echo "FAIL missing folder accepted"; exit 1; fi
grep -q "could not be written" err || { echo "FAIL no message for a missing folder"; cat err; exit 1; }

/usr/bin/python3 -W error - <<'PY' || exit 1
import openpyxl

def rows(ws):
    return {r[0].value: [c.value for c in r[1:]] for r in ws.iter_rows()}

one = openpyxl.load_workbook("one.xlsx")
assert one.sheetnames == ["Pelgor Output"], one.sheetnames
assert one.properties.creator == "one.xlsx", one.properties.creator
ws = one["Pelgor Output"]
assert ws["A1"].value == "Time" and ws["B1"].value == 0 and ws["C1"].value == 1, ws["A1"].value
r = rows(ws)
assert len(r["Time"]) == 101 and r["Time"][-1] == 100
assert r["Population"][0] == 1000
# by hand: 1000 + 1000 * 0.03 - 1000 / 70, the rate stored in single precision
assert abs(r["Population"][1] - (1000 + 1000 * 0.03 - 1000 / 70)) < 1e-3, r["Population"][1]
cols = ws.column_dimensions["A"]
assert (cols.min, cols.max, cols.width) == (1, 4, 20), (cols.min, cols.max, cols.width)

seven = openpyxl.load_workbook("seven.xlsx")
assert seven.sheetnames == ["Strings", "Constants", "Data", "Game", "Levels", "Aux", "Other"], seven.sheetnames
names = {ws.title: [row[0].value for row in ws.iter_rows()] for ws in seven}
assert names["Strings"] == [] and names["Data"] == [], names
assert names["Game"] == ["Time"] and names["Other"] == ["Time"], names
assert names["Levels"] == ["Time", "Population"], names
assert "births" in names["Aux"] and names["Aux"][0] == "Time", names
assert "birth rate" in names["Constants"] and "Time" not in names["Constants"], names
assert rows(seven["Levels"])["Population"] == r["Population"]
PY
echo ok
