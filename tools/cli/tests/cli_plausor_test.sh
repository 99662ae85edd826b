#!/bin/sh
# "plausor": the test report of a model with a constraint that holds and one that fails
# from TIME 5; the exit code says whether every tested constraint held.
# usage: cli_plausor_test.sh PELGOR_CLI
cli=$1
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
export PELGORHOME="$work/home" PELGORERROR="$work/log"
mkdir -p "$PELGORHOME" "$PELGORERROR"
failures=0
fail() { echo "FAIL $1"; failures=$((failures + 1)); }

expect() {
    name=$1 code=$2
    shift 2
    "$cli" "$@" >"$work/out" 2>"$work/err"
    got=$?
    if [ "$got" -ne "$code" ]; then
        fail "$name: exit $got, expected $code"; cat "$work/out" "$work/err"; return 1
    fi
    echo "ok   $name"
}

printf '%s\n' "{UTF-8}" "a = TIME" "~ Month" "~ |" \
    "boost :TEST INPUT: a > 1" "~" "~ |" \
    "holds :THE CONDITION: :IMPLIES: a < 100" "~" "~ |" \
    "fails :THE CONDITION: :IMPLIES: a < 5" "~" "~ |" \
    "INITIAL TIME = 0" "~ Month" "~ |" "FINAL TIME = 10" "~ Month" "~ |" \
    "TIME STEP = 1" "~ Month" "~ |" "SAVEPER = TIME STEP" "~ Month" "~ |" >"$work/model.mdl"

# fails: a = TIME against 5, off by 1 to 5 on TIME 6 to 10 of ten differing entries
# (scale 5) scores 1 - 15 / 50 = 0.7; with holds 1.7 of 2 checks, 85%
expect "1 all constraints" 1 plausor "$work/model.mdl"
printf '%s\n' "Testing fails" "Test inputs :" "--------------" "" "Testing holds" "Test inputs :" \
    "--------------" "" "*****************" "Constraints passed 1, failed 1, tested 2" \
    "85% of 2 checks passed" >"$work/all.expected"
cmp -s "$work/out" "$work/all.expected" || { fail "1 report"; diff "$work/all.expected" "$work/out"; }
grep -q "fails: the consequence failed at time 5" "$work/err" || fail "1 time of the failure"
expect "2 the constraint that holds" 0 plausor "$work/model.mdl" holds
expect "3 the constraint that fails" 1 plausor "$work/model.mdl" fails
expect "4 not a constraint" 1 plausor "$work/model.mdl" a
grep -q "a is not a constraint" "$work/err" || fail "4 message"
expect "5 unknown name" 1 plausor "$work/model.mdl" nothing
grep -q "The variable nothing does not exist" "$work/err" || fail "5 message"
expect "6 missing model" 1 plausor "$work/none.mdl"
expect "7 no model" 2 plausor

[ "$failures" -eq 0 ] || exit 1
