#!/bin/sh
# The memory of a run's saved values stays bounded: a run whose saves would take more than
# the RunMemoryLimit setting (default half the physical memory) is refused at once with
# the figures that make it, and says it stopped for lack of memory; a run under the limit
# is unchanged; a run whose FINAL TIME moves stops at the limit; the model tests and the
# sensitivity runs are refused the same way; a bad setting is reported and left aside.
# usage: cli_memory_test.sh PELGOR_CLI MODEL
cli=$1
. "$(dirname "$0")/cli_session.sh"
cp "$2" "$work/population.mdl"
settings="$PELGORHOME/.pelnil.ini"
# Every run here is capped in memory and time: a regression fails the test instead of
# filling the machine. A sanitized build reserves a vast address space for its shadow
# memory, so there only the time is capped (the save step's own account still holds).
ldd "$cli" 2>/dev/null | grep -q libasan || ulimit -v 4000000
go() {
    name=$1 code=$2
    shift 2
    timeout 60 "$cli" "$@" >"$work/out" 2>"$work/err"
    got=$?
    if [ "$got" -ne "$code" ]; then
        fail "$name: exit $got, expected $code"; cat "$work/out" "$work/err"; return 1
    fi
    echo "ok   $name"
}

# model NAME FINAL: a stock filled by a constant flow, saved every step up to FINAL.
model() {
    printf '%s\n' "{UTF-8}" "stock = INTEG(flow, 0)" "~ widget" "~ |" "flow = 1" "~ widget/Year" "~ |" \
        "holds :THE CONDITION: :IMPLIES: stock < 1e30" "~" "~ |" "boost :TEST INPUT: flow > 0" "~" "~ |" \
        "INITIAL TIME = 0" "~ Year" "~ |" "FINAL TIME = $2" "~ Year" "~ |" \
        "TIME STEP = 1" "~ Year" "~ |" "SAVEPER = TIME STEP" "~ Year" "~ |" >"$work/$1.mdl"
}
# refused NAME: the run's messages say it was refused for lack of memory, none was written.
refused() {
    grep -q "stopped: there was not enough memory for its saved values" "$work/err" || fail "$1: closing line"
    ! grep -q "was not run" "$work/err" || fail "$1: says it was not run"
}

model huge 1000000000
go "1 FINAL TIME 1e9, default limit" 1 run "$work/huge.mdl" --run huge
grep -q "The run is refused: keeping its saved values needs about [0-9.]* GB of memory, more than the .* a run may use (1000000001 saves from time 0 to FINAL TIME 1e+09 every SAVEPER 1, of [0-9]* saved variables)" "$work/err" ||
    { fail "1 figures"; cat "$work/err"; }
refused 1
[ ! -e "$work/huge.ydfx" ] || fail "1 a run data file was written"

# more steps than a run may take are refused before the saves are weighed
model endless 2147483647
go "1b FINAL TIME 2147483647" 1 run "$work/endless.mdl" --run endless
# FINAL TIME is kept as a float: 2147483648
grep -q "The run is refused: it would take 2147483648 steps of 1 from 0 to 2.14748e+09, more than the 1000000000 a run may take" "$work/err" ||
    { fail "1b figures"; cat "$work/err"; }
[ ! -e "$work/endless.ydfx" ] || fail "1b a run data file was written"

printf '[pelgor]\nRunMemoryLimit=1\n' >"$settings"
model mid 100000
go "2 a 1 MB limit" 1 run "$work/mid.mdl" --run mid
grep -q "needs about [0-9.]* MB of memory, more than the 1.0 MB a run may use (100001 saves from time 0 to FINAL TIME 100000 every SAVEPER 1, of [0-9]* saved variables)" "$work/err" ||
    { fail "2 figures"; cat "$work/err"; }
refused 2
[ ! -e "$work/mid.ydfx" ] || fail "2 a run data file was written"

go "3 a run under the limit" 0 run "$work/population.mdl" --run under --table "$work/under.tab"
printf '[pelgor]\n' >"$settings"
go "3b the same run without a limit" 0 run "$work/population.mdl" --run free --table "$work/free.tab"
cmp -s "$work/under.tab" "$work/free.tab" || fail "3c the limit changed the run"

# FINAL TIME that moves with TIME: the estimate cannot see it, the save step stops it
printf '[pelgor]\nRunMemoryLimit=1\n' >"$settings"
model moving "Time + 10"
go "4 a FINAL TIME that moves" 1 run "$work/moving.mdl" --run moving
grep -q "Not enough memory to keep the saved values" "$work/err" || fail "4 message"
refused 4

go "5 a model test over the limit" 1 plausor "$work/mid.mdl" holds
grep -q "The run is refused: keeping its saved values needs about" "$work/err" || fail "5 figures"
grep -q "The test simulation stopped: there was not enough memory" "$work/out" || fail "5 report"

printf 'stock\n' >"$work/keep.lst"
printf '3,G\nflow=VECTOR(1,3,1)\n' >"$work/grid.ysc"
go "6 sensitivity over the limit" 1 sensitivity "$work/mid.mdl" "$work/grid.ysc" --save-list "$work/keep.lst" --run sens
grep -q "The run is refused: keeping its saved values needs about" "$work/err" || fail "6 figures"
refused 6

printf '[pelgor]\nRunMemoryLimit=lots\n' >"$settings"
go "7 a bad setting" 0 run "$work/population.mdl" --run bad
grep -q "RunMemoryLimit=lots is no whole number of megabytes" "$work/out" "$work/err" || fail "7 no warning"

[ "$failures" -eq 0 ] || exit 1
echo "all memory checks passed"
