#!/bin/sh
# "plausor": the test report of a model with a constraint that holds and one that fails
# from TIME 5; the exit code says whether every tested constraint held.
# usage: cli_plausor_test.sh PELGOR_CLI
cli=$1
. "$(dirname "$0")/cli_session.sh"

printf '%s\n' "{UTF-8}" "a = TIME" "~ Month" "~ |" \
    "boost :TEST INPUT: a > 1" "~" "~ |" \
    "holds :THE CONDITION: :IMPLIES: a < 100" "~" "~ |" \
    "fails :THE CONDITION: :IMPLIES: a < 5" "~" "~ |" \
    "INITIAL TIME = 0" "~ Month" "~ |" "FINAL TIME = 10" "~ Month" "~ |" \
    "TIME STEP = 1" "~ Month" "~ |" "SAVEPER = TIME STEP" "~ Month" "~ |" >"$work/model.mdl"

# fails: a = TIME against 5, off by 1 to 5 on TIME 6 to 10 of ten differing entries
# (scale 5) scores 1 - 15 / 50 = 0.7; with holds 1.7 of 2 checks, 85%. The index: one
# constraint passed over (D + K) x D with D = 2 (a, SAVEPER) and K = 3 constants: 0.1.
expect_exit "1 all constraints" 1 plausor "$work/model.mdl"
printf '%s\n' "Testing fails" "fails: the consequence failed at time 5" "--------------" "" \
    "Testing holds" "--------------" "" "*****************" "Constraints passed 1, failed 1, tested 2" \
    "Test index 0.1" "85% of 2 checks passed" >"$work/all.expected"
cmp -s "$work/out" "$work/all.expected" || { fail "1 report"; diff "$work/all.expected" "$work/out"; }
[ ! -e "$work/Current.ydfx" ] || fail "1 a run over all constraints keeps no run"
# a test of one constraint keeps its run beside the model
expect_exit "2 the constraint that holds" 0 plausor "$work/model.mdl" holds
[ -s "$work/Current.ydfx" ] || fail "2 the kept run"
expect_exit "3 the constraint that fails" 1 plausor "$work/model.mdl" fails
expect_exit "4 not a constraint" 1 plausor "$work/model.mdl" a
grep -q "a is not a constraint" "$work/err" || fail "4 message"
expect_exit "5 unknown name" 1 plausor "$work/model.mdl" nothing
grep -q "The variable nothing does not exist" "$work/err" || fail "5 message"
expect_exit "6 missing model" 1 plausor "$work/none.mdl"
expect_exit "7 no model" 2 plausor

[ "$failures" -eq 0 ] || exit 1
