#!/bin/sh
# Runs pelgor-cli with a private PELGORHOME and log folder and checks exit codes, output,
# and that start-up made the settings file and the log file there.
# usage: cli_driver_test.sh PELGOR_CLI MODEL_FILE
cli=$1
model=$2
. "$(dirname "$0")/cli_session.sh"

# expect NAME CODE PATTERN STREAM ARGS...: exit code CODE and PATTERN in stdout or stderr.
expect() {
    name=$1 code=$2 pattern=$3 stream=$4
    shift 4
    "$cli" "$@" >"$work/out" 2>"$work/err"
    got=$?
    if [ "$got" -ne "$code" ]; then
        echo "FAIL $name: exit $got, expected $code"; cat "$work/out" "$work/err"
        failures=$((failures + 1)); return
    fi
    if ! grep -q -- "$pattern" "$work/$stream"; then
        echo "FAIL $name: '$pattern' not in std$stream"; cat "$work/out" "$work/err"
        failures=$((failures + 1)); return
    fi
    echo "ok   $name"
}

expect "1 no arguments" 2 "usage: pelgor-cli" err
expect "1b help" 0 "usage: pelgor-cli" out --help
# every command has its usage line and its description
for command in check save run sensitivity table import document loops plausor compare game; do
    grep -q "^ *\(usage: \)\?pelgor-cli $command " "$work/out" || fail "1c help has no usage of $command"
    grep -q "^  $command " "$work/out" || fail "1d help does not describe $command"
done
# the About box's version line, in the language file's words
expect "1e version" 0 "^Pelgor.* 9\.4\.0 x64 (Intel) build [0-9]" out --version
[ "$(wc -l <"$work/out")" -eq 1 ] || fail "1f version is not one line"
expect "2 unknown command" 2 "usage: pelgor-cli" err frob
expect "3 check without model" 2 "usage: pelgor-cli" err check
expect "4 good model" 0 "The equations of .*population.mdl parse without errors" out check "$model"
expect "4b equation error" 1 "Found in line .*parse_error.mdl" err check "$(dirname "$model")/parse_error.mdl"
models=$(dirname "$model")
expect "4c check refuses a model" 1 "incompatible kinds" err check "$models/check_refused.mdl"
expect "4d subscripts are refused" 1 "Subscripts are not supported" err check "$models/check_subscripted.mdl"
expect "4e units mismatch" 1 "units check of $models/units_mismatch.mdl found 1 error$" err check --units "$models/units_mismatch.mdl"
expect "4f clean units" 0 "passes the check" out check --units "$models/units_clean.mdl"
expect "5 missing model" 1 "The model file $work/none.mdl does not exist" err check "$work/none.mdl"
expect "6 directory as model" 1 "$work is not a regular file" err check "$work"
mkfifo "$work/pipe.mdl"
expect "6b pipe as model" 1 "$work/pipe.mdl is not a regular file" err check "$work/pipe.mdl"
# A NUL byte in a text is damage: the check fails, as the run does, and each says it once
# (the run reads the text ahead for its encoding before the parse).
printf 'a = 1 ~~|\000\nb = a ~~|\n' >"$work/nul.mdl"
expect "6c check of a text with a NUL byte" 1 "The equations of .*nul.mdl have errors" err check "$work/nul.mdl"
[ "$(grep -c '^ERROR: *Line 1 of .*holds a NUL byte' "$work/err")" -eq 1 ] || fail "6d check says the NUL byte not once"
expect "6e run of a text with a NUL byte" 1 "nul.mdl was not run" err run "$work/nul.mdl"
[ "$(grep -c '^ERROR: *Line 1 of .*holds a NUL byte' "$work/err")" -eq 1 ] || fail "6f run says the NUL byte not once"
# A binary model and a packaged model of run_growth.mdl, and damaged copies of both.
fixtures=$(dirname "$0")/fixtures
cp "$fixtures/growth.ymf" "$fixtures/growth.ypm" "$work/"
expect "5b binary model" 0 "growth.ymf passes the check" out check "$work/growth.ymf"
expect "5c packaged model" 0 "growth.ypm passes the check" out check "$work/growth.ypm"
printf 'not a binary model' >"$work/broken.ymf"
expect "5d damaged binary model" 1 "Cannot read the header of the run data file" err check "$work/broken.ymf"
head -c 3000 "$work/growth.ypm" >"$work/cut.ypm"
expect "5e truncated package" 1 "the package is damaged" err check "$work/cut.ypm"
touch "$work/locked.mdl" && chmod 000 "$work/locked.mdl"
if [ "$(id -u)" -ne 0 ]; then
    expect "7 unreadable model" 1 "Cannot read the model file" err check "$work/locked.mdl"
fi

# 10. An output named as a file the command reads (by its own name, another path or a
#     link) is refused before anything is written, and the input is kept: before, document,
#     table, compare and the table or report of run and sensitivity wrote over it.
mkdir -p "$work/same"
cp "$model" "$work/same/m.mdl"
ln -s m.mdl "$work/same/link.mdl"
"$cli" run "$work/same/m.mdl" --run r1 >/dev/null 2>&1 && "$cli" run "$work/same/m.mdl" --run r2 >/dev/null 2>&1 ||
    fail "10 the runs to compare are not made"
printf 'Population/1\n' >"$work/same/pay.ypd"
printf '400,A\n' >"$work/same/all.ysc"
printf 'Population\n' >"$work/same/keep.lst"
for input in m.mdl r1.ydfx pay.ypd; do cp "$work/same/$input" "$work/same/$input.kept"; done
kept() {
    for input in m.mdl r1.ydfx pay.ypd; do
        cmp -s "$work/same/$input" "$work/same/$input.kept" || fail "$1: $input was written over"
    done
}
s=$work/same
expect "10a document over its model" 1 "$s/m.mdl is not written: the command reads it" err document "$s/m.mdl" "$s/m.mdl"
kept "10a"
expect "10b document over a link to its model" 1 "$s/link.mdl is not written" err document "$s/m.mdl" "$s/link.mdl"
kept "10b"
expect "10c run's table over its model" 1 "m.mdl is not written" err run "$s/m.mdl" --table "$s/./m.mdl"
kept "10c"
expect "10d table over its run" 1 "r1.ydfx is not written" err table "$s/r1.ydfx" "$s/r1.ydfx"
kept "10d"
expect "10e table of a simulation over its run" 1 "r1.ydfx is not written" err table "$s/r1.ydfx" "$s/r1.ydfx" \
    --simulation 0
kept "10e"
expect "10f compare over its first run" 1 "r1.ydfx is not written" err compare "$s/r1.ydfx" "$s/r2.ydfx" "$s/r1.ydfx"
kept "10f"
expect "10g sensitivity's report over its payoff" 1 "pay.ypd is not written" err sensitivity "$s/m.mdl" \
    "$s/all.ysc" --save-list "$s/keep.lst" --payoff "$s/pay.ypd" --run all --report "$s/pay.ypd"
kept "10g"
[ -e "$s/all.ydfx" ] && fail "10g the refused sensitivity run was made"
expect_exit "10h save in place is no refusal" 0 save "$s/m.mdl" "$s/m.mdl"

if [ "$(head -n 1 "$PELGORHOME/.pelnil.ini" 2>/dev/null)" != "[pelgor]" ]; then
    echo "FAIL 8 settings file not made in PELGORHOME"; failures=$((failures + 1))
fi
if [ ! -s "$PELGORERROR/pelnil.err" ]; then
    echo "FAIL 9 log file not made in PELGORERROR"; failures=$((failures + 1))
fi
exit $failures
