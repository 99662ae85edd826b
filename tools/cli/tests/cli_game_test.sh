#!/bin/sh
# "game": a game with a value set at a pause against the hand-worked series and against
# the plain run whose gaming variable switches at that pause, also with a data variable;
# the sets that are refused; a time axis a run refuses; a binary model whose stored
# stateful-object count is damaged.
# usage: cli_game_test.sh PELGOR_CLI MODELS_DIR
cli=$1 models=$2
. "$(dirname "$0")/cli_session.sh"

# write_model FILE G_EQUATION: stock gathers g (with noise and a fixed delay out of it)
write_model() {
    printf '%s\n' "{UTF-8}" "stock = INTEG(g + noise - late, 0)" "~ Unit" "~ |" \
        "g = $2" "~ Unit/Month" "~ |" \
        "noise = RANDOM NORMAL(-1, 1, 0, 0.5, 3)" "~ Unit/Month" "~ |" \
        "late = DELAY FIXED(g, 2, 0)" "~ Unit/Month" "~ |" \
        "INITIAL TIME = 0" "~ Month" "~ |" "FINAL TIME = 20" "~ Month" "~ |" \
        "TIME STEP = 0.5" "~ Month" "~ |" "SAVEPER = 1" "~ Month" "~ |" >"$1"
}
write_model "$work/game.mdl" "GAME(1)"
write_model "$work/switched.mdl" "IF THEN ELSE(Time >= 10 - TIME STEP / 2, 3, 1)"

expect_exit "1 game" 0 game "$work/game.mdl" --run played --interval 5 --set g=3@10
grep -q "played.ydfx" "$work/out" || fail "1 names its run file"
[ ! -s "$work/err" ] || { fail "1 says nothing else"; cat "$work/err"; }
expect_exit "1 its table" 0 table "$work/played.ydfx" "$work/played.tab"
# g is 1 to TIME 9 and 3 from TIME 10
awk -F'\t' 'NR == 1 { for (i = 1; i <= NF; i++) if ($i == "g") c = i; next } { printf "%s ", $c }' \
    "$work/played.tab" >"$work/g"
[ "$(cat "$work/g")" = "1 1 1 1 1 1 1 1 1 1 3 3 3 3 3 3 3 3 3 3 3 " ] || fail "1 g: $(cat "$work/g")"

expect_exit "2 plain run" 0 run "$work/switched.mdl" --run plain --table "$work/plain.tab"
cmp -s "$work/played.tab" "$work/plain.tab" || { fail "2 the game is the switched run"; diff "$work/played.tab" "$work/plain.tab"; }

expect_exit "3 nothing set" 0 game "$work/game.mdl" --run untouched
write_model "$work/constant.mdl" "1"
expect_exit "3 plain" 0 run "$work/constant.mdl" --run constant
expect_exit "3 table" 0 table "$work/untouched.ydfx" "$work/untouched.tab"
expect_exit "3 table" 0 table "$work/constant.ydfx" "$work/constant.tab"
cmp -s "$work/untouched.tab" "$work/constant.tab" || fail "3 a game with nothing set is the plain run"

# A data variable: d comes from a dataset, read again at the pause where g is set.
mkdir -p "$work/data"
printf 'd\n0 0\n10 10\n20 40\n' >"$work/data/d.dat"
(cd "$work/data" && "$cli" import d.dat >"$work/out" 2>"$work/err") || fail "9 import the data"
write_data_model() {
    printf '%s\n' "{UTF-8}" "stock = INTEG(d * g, 0)" "~~|" "g = $2" "~~|" \
        "INITIAL TIME = 0" "~~|" "FINAL TIME = 20" "~~|" "TIME STEP = 0.5" "~~|" "SAVEPER = 1" "~~|" >"$1"
}
write_data_model "$work/data/game.mdl" "GAME(1)"
write_data_model "$work/data/switched.mdl" "IF THEN ELSE(Time >= 10 - TIME STEP / 2, 3, 1)"
write_data_model "$work/data/constant.mdl" "1"
for row in "untouched constant" "played switched --set g=3@10"; do
    set -- $row
    expect_exit "9 game $1" 0 game "$work/data/game.mdl" --run "data_$1" --data d --interval 5 $3 $4
    expect_exit "9 run $2" 0 run "$work/data/$2.mdl" --run "data_$2" --data d --table "$work/data_$2.tab"
    expect_exit "9 table $1" 0 table "$work/data/data_$1.ydfx" "$work/data_$1.tab"
    cmp -s "$work/data_$1.tab" "$work/data_$2.tab" ||
        { fail "9 the game $1 is the run $2"; diff "$work/data_$1.tab" "$work/data_$2.tab"; }
done

rm -f "$work/refused.ydfx"
expect_exit "4 no pause at 12" 1 game "$work/game.mdl" --run refused --interval 5 --set g=3@12
grep -q "The game does not pause at time 12" "$work/err" || fail "4 message"
expect_exit "5 not a gaming variable" 1 game "$work/game.mdl" --run refused --set noise=3@10
grep -q "noise is not a gaming variable" "$work/err" || fail "5 message"
[ ! -e "$work/refused.ydfx" ] || fail "4, 5 refused before the game starts"
expect_exit "6 interval 0" 2 game "$work/game.mdl" --interval 0
expect_exit "7 bad set" 2 game "$work/game.mdl" --set g=3
expect_exit "8 no model" 2 game

# The high byte of the stored stateful-object count set: a game that took the count on
# trust wrote billions of objects into its run file. It plays as the model runs.
cp "$models/growth.ymfx" "$work/damaged.ymfx"
printf '\211' | dd of="$work/damaged.ymfx" bs=1 seek=355 conv=notrunc 2>/dev/null
timeout 60 "$cli" game "$work/damaged.ymfx" --run damaged_game --interval 5 >"$work/out" 2>"$work/err"
got=$?
[ "$got" -eq 0 ] && echo "ok   10 damaged game" || { fail "10 damaged game: exit $got"; cat "$work/out" "$work/err"; }
expect_exit "10 damaged run" 0 run "$work/damaged.ymfx" --run damaged_run --table "$work/damaged_run.tab"
expect_exit "10 its game's table" 0 table "$work/damaged_game.ydfx" "$work/damaged_game.tab"
cmp -s "$work/damaged_game.tab" "$work/damaged_run.tab" || fail "10 the game is the run"

# A time axis a run refuses (INITIAL TIME so far back that a step is lost in its rounding):
# the game is refused as the run is, instead of counting its pauses for ever.
printf '%s\n' "{UTF-8}" "stock = INTEG(g, 0)" "~~|" "g = GAME(1)" "~~|" "INITIAL TIME = -1e38" "~~|" \
    "FINAL TIME = 4" "~~|" "TIME STEP = 1" "~~|" "SAVEPER = 1" "~~|" >"$work/far.mdl"
timeout 60 "$cli" game "$work/far.mdl" --run far --interval 5 >"$work/out" 2>"$work/err"
got=$?
[ "$got" -eq 1 ] && echo "ok   11 far game refused" || fail "11 far game: exit $got"
grep -q "more than the 1000000000 a run may take" "$work/err" || { fail "11 message"; cat "$work/err"; }

[ "$failures" -eq 0 ] || exit 1
