#!/bin/sh
# "pelgor-cli check" and "run" on XMILE models: the model is converted into model text
# beside it, then checked or run; values against ones worked out by hand; a document that
# is not XML fails with a message; "save" to an XMILE name writes XMILE that runs the same.
# usage: cli_xmile_test.sh PELGOR_CLI
cli=$1
. "$(dirname "$0")/cli_session.sh"
mkdir -p "$work/m" "$work/cwd"
fail() { echo "FAIL $1"; cat "$work/out" "$work/err"; failures=$((failures + 1)); }

cat >"$work/m/tank.xmile" <<'XML'
<?xml version="1.0" encoding="utf-8"?>
<xmile version="1.0">
  <sim_specs method="Euler" time_units="Minute"><start>0</start><stop>2</stop><dt>1</dt></sim_specs>
  <model>
    <variables>
      <stock name="Water Level"><eqn>50</eqn><outflow>drain</outflow></stock>
      <flow name="drain"><eqn>Water_Level * 0.5</eqn></flow>
    </variables>
  </model>
</xmile>
XML
printf '<xmile><model>' >"$work/m/broken.xmile"

(cd "$work/cwd" && "$cli" check ../m/tank.xmile >"$work/out" 2>"$work/err") || fail "check exit"
[ -f "$work/m/tank_converted.mdl" ] || fail "check: no converted file beside the model"
grep -q "XMILE model converted" "$work/out" "$work/err" || fail "check: conversion not reported"

(cd "$work/cwd" && "$cli" run ../m/tank.xmile --table t.txt >"$work/out" 2>"$work/err") || fail "run exit"
got=$(awk -F '\t' 'NR == 1 { for (i = 1; i <= NF; i++) if ($i == "Water Level") c = i; next } { printf "%s ", $c }' "$work/cwd/t.txt")
[ "$got" = "50 25 12.5 " ] || fail "run: Water Level is '$got', expected '50 25 12.5 '"

if (cd "$work/cwd" && "$cli" check ../m/broken.xmile >"$work/out" 2>"$work/err"); then fail "broken: exit 0"; fi
grep -q "not an XMILE model" "$work/out" "$work/err" || fail "broken: no message"
[ -f "$work/m/broken_converted.mdl" ] && fail "broken: converted file written"

# save as XMILE: the extension decides; the saved file runs with the same values
(cd "$work/m" && "$cli" save tank_converted.mdl again.xmile >"$work/out" 2>"$work/err") || fail "save exit"
grep -q "<stock name=\"Water_Level\">" "$work/m/again.xmile" || fail "save: no stock in the XMILE file"
(cd "$work/cwd" && "$cli" run ../m/again.xmile --table t2.txt >"$work/out" 2>"$work/err") || fail "run saved exit"
got=$(awk -F '\t' 'NR == 1 { for (i = 1; i <= NF; i++) if ($i == "Water Level") c = i; next } { printf "%s ", $c }' "$work/cwd/t2.txt")
[ "$got" = "50 25 12.5 " ] || fail "run saved: Water Level is '$got', expected '50 25 12.5 '"

# a model with modules is converted without them, and a warning names each one
cat >"$work/m/modules.xmile" <<'XML'
<?xml version="1.0" encoding="utf-8"?>
<xmile version="1.0">
  <sim_specs method="Euler" time_units="Minute"><start>0</start><stop>2</stop><dt>1</dt></sim_specs>
  <model>
    <variables>
      <stock name="Water Level"><eqn>50</eqn><outflow>drain</outflow></stock>
      <flow name="drain"><eqn>Water_Level * 0.5</eqn></flow>
      <module name="Rain Gauge"><connect to="Rain_Gauge.level" from="Water_Level"/></module>
      <module name="pump"/>
    </variables>
  </model>
</xmile>
XML
(cd "$work/cwd" && "$cli" run ../m/modules.xmile --table t3.txt >"$work/out" 2>"$work/err") || fail "modules: run exit"
grep -q "^WARNING: *XMILE: the model is converted without these modules, which cannot be read: Rain Gauge, pump" \
    "$work/err" || fail "modules: no warning naming them"

[ "$failures" -eq 0 ] && echo "all passed"
exit "$failures"
