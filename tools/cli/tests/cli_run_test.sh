#!/bin/sh
# Runs "pelgor-cli run" end to end: the run data file beside the model (an older one
# replaced unasked), its table against values worked out by hand and byte for byte against
# "pelgor-cli table" on that file, a run name and table file given relative to their own
# folders, and the runs that must fail: a model that fails its check, a division by zero
# (its values up to the fault still written), SAVEPER 0 and a missing model; binary and
# packaged models run too; a sound model's run prints no error or problem and each of the
# check's notes once; "table" reads a run data file under any name; what the last saved
# row after a fault keeps; a save list given relative to the caller's folder decides which
# variables the run keeps; nothing is ever asked; a refusal names the data run or the save
# list it lacks.
# usage: cli_run_test.sh PELGOR_CLI MODELS_FOLDER
cli=$1
models=$2
. "$(dirname "$0")/cli_session.sh"
mkdir -p "$work/m/runs" "$work/cwd"
cp "$models/population.mdl" "$models/run_fp_fault.mdl" "$models/check_refused.mdl" \
   "$models/cli_saveper_zero.mdl" "$models/graphs_model.mdl" "$work/m/"
fail() { echo "FAIL $1"; cat "$work/out" "$work/err"; failures=$((failures + 1)); }

# run NAME CODE ARGS...: pelgor-cli run ARGS from $work/cwd must exit with CODE.
run() {
    name=$1 code=$2
    shift 2
    (cd "$work/cwd" && "$cli" run "$@" >"$work/out" 2>"$work/err")
    got=$?
    if [ "$got" -ne "$code" ]; then fail "$name: exit $got, expected $code"; return 1; fi
    echo "ok   $name"
}
# cell TABLE TIME COLUMN: the cell of the row of that time under that header name.
cell() {
    awk -F '\t' -v t="$2" -v c="$3" 'NR == 1 { for (i = 1; i <= NF; i++) if ($i == c) col = i; next }
                                     $1 == t { print $col }' "$1"
}
# expect_cell NAME TABLE TIME COLUMN VALUE
expect_cell() {
    got=$(cell "$2" "$3" "$4")
    [ "$got" = "$5" ] || fail "$1: $4 at $3 is '$got', expected '$5'"
}

# 1. The default run name (no run name in the settings section) in the model's folder;
#    a stale file of that name is replaced.
echo "not a run" >"$work/m/Current.ydfx"
if run "1 population" 0 "$work/m/population.mdl" --table ../pop.tab; then
    tab="$work/pop.tab"
    [ -s "$work/m/Current.ydfx" ] && ! grep -q "not a run" "$work/m/Current.ydfx" ||
        fail "1a run data file not written over the stale one"
    grep -q "written to $work/m/Current.ydfx" "$work/out" || fail "1b run data file not named"
    printf 'Time\taverage lifetime\tbirth rate\tbirths\tdeaths\tFINAL TIME\tINITIAL TIME\tPopulation\tSAVEPER\tTIME STEP\t\n' >"$work/head"
    head -n 1 "$tab" | cmp -s - "$work/head" || fail "1c header line"
    [ "$(wc -l <"$tab")" -eq 102 ] || fail "1d not 101 saved times"
    # Euler with dt 1: P' = P (0.03 - 1/70); births 0.03 P, deaths P / 70
    expect_cell "1e" "$tab" 0 Population 1000
    expect_cell "1f" "$tab" 0 births 30
    expect_cell "1g" "$tab" 0 deaths 14.2857
    expect_cell "1h" "$tab" 1 Population 1015.71
    expect_cell "1i" "$tab" 2 Population 1031.68
    # 1000 (1 + 0.03 - 1/70)^100, worked out independently of the engine
    final=$(awk 'BEGIN { printf "%g", 1000 * (1 + 0.03 - 1 / 70) ^ 100 }')
    expect_cell "1j" "$tab" 100 Population "$final"
    expect_cell "1k" "$tab" 100 "birth rate" 0.03
    # the table command on the file just written gives the same bytes
    "$cli" table "$work/m/Current.ydfx" "$work/again.tab" >/dev/null 2>&1 || fail "1l table command"
    cmp -s "$tab" "$work/again.tab" || fail "1m run table and table command differ"
fi

# 2. A relative run name lies in the model's folder, a relative table in the caller's.
if run "2 relative names" 0 ../m/population.mdl --run runs/first --table first.tab; then
    [ -s "$work/m/runs/first.ydfx" ] || fail "2a run data file not in the model's folder"
    cmp -s "$work/cwd/first.tab" "$work/pop.tab" || fail "2b table not in the working folder"
fi

# 3. A model that fails its check is not run and leaves no run data file.
if run "3 check fails" 1 "$work/m/check_refused.mdl" --run refused --table refused.tab; then
    grep -q "incompatible kinds" "$work/err" || fail "3a reason not shown"
    grep -q "was not run" "$work/err" || fail "3b refusal not shown"
    [ "$(grep -c "The model has errors" "$work/err")" -eq 1 ] || fail "3d errors not said once"
    [ ! -e "$work/m/refused.ydfx" ] && [ ! -e "$work/cwd/refused.tab" ] || fail "3c files written"
fi

# 4. A division by zero at time 3 stops the run; the values up to it are written.
if run "4 division by zero" 1 "$work/m/run_fp_fault.mdl" --run fault --table fault.tab; then
    grep -q "Floating point error computing x at time 3" "$work/err" || fail "4a fault not reported"
    grep -q "stopped with an error" "$work/err" || fail "4b stop not reported"
    [ -s "$work/m/fault.ydfx" ] || fail "4c partial results not written"
    tab="$work/cwd/fault.tab"
    [ "$(cut -f 1 "$tab" | tr '\n' ' ')" = "Time 0 1 2 3 " ] || fail "4d saved times"
    # x = 1 / (3 - Time)
    expect_cell "4e" "$tab" 0 x 0.333333
    expect_cell "4f" "$tab" 2 x 1
    # at the fault time the levels are complete but the auxiliaries are not: never stale values
    expect_cell "4g" "$tab" 3 x "--"
    expect_cell "4h" "$tab" 3 y "--"
fi

# 5. SAVEPER 0 saves no time: no run data file, and the run says so.
if run "5 SAVEPER 0" 1 "$work/m/cli_saveper_zero.mdl" --run nothing --table nothing.tab; then
    grep -q "No time was saved" "$work/err" || fail "5a not explained"
    [ ! -e "$work/m/nothing.ydfx" ] && [ ! -e "$work/cwd/nothing.tab" ] || fail "5b files written"
    ! grep -q "^ERROR\|^Error" "$work/err" || fail "5c the missing file is reported as an error"
fi

# 6. A missing model, and the command's usage errors.
if run "6 missing model" 1 "$work/m/none.mdl"; then
    grep -q "The model file $work/m/none.mdl does not exist" "$work/err" || fail "6a not explained"
fi
mkdir "$work/m/folder.mdl"
if run "6 folder as model" 1 "$work/m/folder.mdl"; then
    grep -q "$work/m/folder.mdl is not a regular file" "$work/err" || fail "6b not explained"
fi
for args in "" "--run x" "$work/m/population.mdl --run" "$work/m/population.mdl --table" \
            "$work/m/population.mdl $work/m/population.mdl"; do
    # shellcheck disable=SC2086 # the words are the arguments
    run "7 usage: run $args" 2 $args && { grep -q "usage: pelgor-cli" "$work/err" || fail "7 usage not shown"; }
done
# 8. A binary model and a packaged model of the growth model run like its text:
#    stock = 100 * 1.0625^(Time / 0.5) with Euler steps of half a year.
cp "$(dirname "$0")/fixtures/growth.ymf" "$(dirname "$0")/fixtures/growth.ypm" "$work/m/"
for form in ymf ypm; do
    if run "8 growth.$form" 0 "$work/m/growth.$form" --run "from_$form" --table "$form.tab"; then
        [ -s "$work/m/from_$form.ydfx" ] || fail "8a $form: run data file not in the model's folder"
        expect_cell "8b $form" "$work/cwd/$form.tab" 0.5 stock 106.25
        expect_cell "8c $form" "$work/cwd/$form.tab" 2 stock 127.443
    fi
done
# 9. A sound model whose settings name a dataset that does not exist yet runs without a
#    line of kind ERROR or PROBLEM; the check's note on an unused variable comes once.
if run "9 sound model" 0 "$work/m/graphs_model.mdl" --run sound; then
    ! grep -q "^ERROR\|^PROBLEM" "$work/err" || fail "9a error or problem printed"
fi
cat >"$work/m/unused.mdl" <<'EOF'
{UTF-8}
spare = 2
	~	~	|
INITIAL TIME = 0
	~	~	|
FINAL TIME = 2
	~	~	|
SAVEPER = 1
	~	~	|
TIME STEP = 1
	~	~	|
EOF
if run "9b unused variable" 0 "$work/m/unused.mdl" --run unused; then
    [ "$(grep -c "spare is not used" "$work/err")" -eq 1 ] || fail "9c note not printed once"
fi

# 10. "table" takes a run data file by the name given, whatever its extension.
cp "$work/m/Current.ydfx" "$work/m/copy.dat"
cp "$work/m/Current.ydfx" "$work/m/bare"
for name in copy.dat bare; do
    (cd "$work/m" && "$cli" table "$name" "$work/$name.tab" >"$work/out" 2>"$work/err") || fail "10 table $name"
    cmp -s "$work/$name.tab" "$work/pop.tab" && echo "ok   10 table $name" || fail "10 table $name differs"
done

# 10b. The table goes into a pipe through /dev/stdout, and to /dev/null, which stays a device.
(cd "$work/m" && "$cli" table Current.ydfx /dev/stdout 2>"$work/err" | cat >"$work/piped.tab") || fail "10b table into a pipe"
cmp -s "$work/piped.tab" "$work/pop.tab" && echo "ok   10b table into a pipe" || fail "10b piped table differs"
(cd "$work/m" && "$cli" table Current.ydfx /dev/null >"$work/out" 2>"$work/err") || fail "10c table to /dev/null"
[ -c /dev/null ] && echo "ok   10c /dev/null stays a device" || fail "10c /dev/null is no device now"

# 11. After a fault the last row keeps what that time completed: an auxiliary computed before
#     the faulting one keeps its value; the faulting one and those after it are missing, not
#     the values of the step before (a02, which is TIME, would read 2.5 at TIME 3, and a01
#     its 2 of TIME 2.5); a fault in the rate section leaves every auxiliary of that time
#     complete. Euler and RK4 Auto (settings line 15) both stop at TIME 3.
model_text() {  # model_text NAME EQUATION TIME_STEP SAVEPER INTEGRATION [EQUATION]
    {
        printf 'a00 = Time * 2\n\t~\t\n\t~\t\t|\n\n%s\n\t~\t\n\t~\t\t|\n\n' "$2"
        [ -z "$6" ] || printf '%s\n\t~\t\n\t~\t\t|\n\n' "$6"
        printf 'INITIAL TIME = 0\n\t~\t\n\t~\t\t|\n\nFINAL TIME = 6\n\t~\t\n\t~\t\t|\n\n'
        printf 'TIME STEP = %s\n\t~\t\n\t~\t\t|\n\nSAVEPER = %s\n\t~\t\n\t~\t\t|\n\n' "$3" "$4"
        printf '\\\\\\---/// Sketch information - do not modify anything except names\nV300\n'
        printf '///---\\\\\\\n:L\177<%%^E!@\n15:0,0,0,%s,0,0\n' "$5"
    } >"$work/m/$1.mdl"
}
for integration in 0 1; do
    model_text aux_fault "a01 = 1 / (3 - Time)" 0.5 1 $integration "a02 = a01 * 0 + Time"
    if run "11 fault in an auxiliary, integration $integration" 1 "$work/m/aux_fault.mdl" --table aux$integration.tab; then
        tab="$work/cwd/aux$integration.tab"
        [ "$(cut -f 1 "$tab" | tr '\n' ' ')" = "Time 0 1 2 3 " ] || fail "11a $integration: saved times"
        expect_cell "11b $integration" "$tab" 2 a01 1
        expect_cell "11c $integration" "$tab" 3 a00 6
        expect_cell "11d $integration" "$tab" 3 a01 "--"
        expect_cell "11h $integration" "$tab" 2 a02 2
        expect_cell "11i $integration" "$tab" 3 a02 "--"
    fi
    model_text rate_fault "l01 = INTEG(1 / (3 - Time), 0)" 1 2 $integration
    if run "11 fault in a rate, integration $integration" 1 "$work/m/rate_fault.mdl" --table rate$integration.tab; then
        tab="$work/cwd/rate$integration.tab"
        [ "$(cut -f 1 "$tab" | tr '\n' ' ')" = "Time 0 2 3 " ] || fail "11e $integration: saved times"
        expect_cell "11f $integration" "$tab" 3 a00 6
    fi
done
# Euler: l01 = 1/3 + 1/2 + 1 at TIME 3
expect_cell "11g" "$work/cwd/rate0.tab" 3 l01 1.83333
# 12. A save list (relative to the caller's folder) keeps Time and what it names, nothing
#     else: its three kinds of line, a name (a constant keeps its one value), *level (in
#     any case) and a subscripted name (no element of which is simulated here: warned
#     about and skipped); a comment line says nothing.
printf '! the flows we want\nbirths\n  *Level\nbirth rate\n' >"$work/cwd/some.lst"
if run "12 save list" 0 "$work/m/population.mdl" --save-list some.lst --run listed --table listed.tab; then
    tab="$work/cwd/listed.tab"
    printf 'Time\tbirth rate\tbirths\tPopulation\t\n' >"$work/head"
    head -n 1 "$tab" | cmp -s - "$work/head" || fail "12a columns: $(head -n 1 "$tab")"
    [ "$(wc -l <"$tab")" -eq 102 ] || fail "12b not 101 saved times"
    expect_cell "12c" "$tab" 1 births 30.4714
    expect_cell "12d" "$tab" 1 Population 1015.71
    expect_cell "12e" "$tab" 100 "birth rate" 0.03
    ! grep -q "WARNING" "$work/out" "$work/err" || fail "12f a warning for a good list"
fi
printf 'deaths[young]\n' >"$work/cwd/subscripted.lst"
if run "12 subscripted line" 0 "$work/m/population.mdl" --save-list subscripted.lst --run sub --table sub.tab; then
    printf 'Time\t\n' >"$work/head"
    head -n 1 "$work/cwd/sub.tab" | cmp -s - "$work/head" || fail "12g columns: $(head -n 1 "$work/cwd/sub.tab")"
    grep -q "WARNING.*deaths\[young\]" "$work/out" "$work/err" || fail "12h no warning for the line"
fi
if run "12e missing save list" 1 "$work/m/population.mdl" --save-list none.lst --run nolist; then
    grep -q "save list $work/cwd/none.lst cannot be opened" "$work/err" "$work/out" || fail "12i no message"
    [ ! -e "$work/m/nolist.ydfx" ] || fail "12j a run data file was written"
fi


# 13. A damaged package and a model text with a NUL byte say why they are not run.
printf 'PK\003\004 not a package' >"$work/m/damaged.ypm"
if run "13 damaged package" 1 "$work/m/damaged.ypm"; then
    grep -q "cannot be opened: the file is too short to be a package" "$work/err" || fail "13a reason not shown"
fi
printf 'a = 1 ~~|\nb = 2\000 + 1 ~~|\n' >"$work/m/nul.mdl"
if run "13 NUL byte" 1 "$work/m/nul.mdl"; then
    grep -q "Line 2 of .*nul.mdl holds a NUL byte" "$work/err" || fail "13b NUL not reported"
fi

# 14. Nothing is asked: a run name with an extension of its own writes NAME.ydfx and
# replaces it the next time; a recovery copy beside the model is named with what to do,
# and the model runs as saved; an equation that does not parse is named with its line.
for time in first second; do
    run "14 run name e1.a ($time)" 0 "$work/m/population.mdl" --run e1.a </dev/null || continue
    [ -f "$work/m/e1.ydfx" ] || fail "14a no e1.ydfx"
    grep -q "Question" "$work/out" "$work/err" && fail "14b a question was asked"
done
printf 'recovery' >"$work/m/population.3ymfx"
if run "14 recovery copy" 0 "$work/m/population.mdl" --run copy </dev/null; then
    grep -q "Question" "$work/out" "$work/err" && fail "14c a question was asked"
    grep -q "The recovery copy $work/m/population.3ymfx beside $work/m/population.mdl is kept by the window" "$work/err" ||
        fail "14d the copy is not named"
fi
rm -f "$work/m/population.3ymfx"
printf 'a = 1 ~~|\nb = a + (\n\t~\tDmnl\n\t~\t\t|\n' >"$work/m/unparsed.mdl"
if run "14 unparsed equation" 1 "$work/m/unparsed.mdl" </dev/null; then
    grep -q "Question" "$work/out" "$work/err" && fail "14e a question was asked"
    # the "(" left open is found at the "~" after it: in the equation's line
    grep -q "The equation of b in line 2 did not parse" "$work/err" || fail "14f b and its line not named"
    grep -q "values must come from data" "$work/err" && fail "14g b called a data variable"
fi
# an equation whose text stands on the line after its name, as the program saves it: its
# error is named at the text's line by run and by check alike
printf 'a = 1 ~~|\nbirths=\n\ta * * 2\n\t~\tDmnl\n\t~\t\t|\n' >"$work/m/second_line.mdl"
if run "14 error on the text's line" 1 "$work/m/second_line.mdl"; then
    grep -q "The equation of births in line 3 did not parse" "$work/err" || fail "14h run does not name line 3"
    (cd "$work/cwd" && "$cli" check "$work/m/second_line.mdl" >"$work/out" 2>"$work/err")
    grep -q "Found in line 3 of" "$work/err" || fail "14i check does not name line 3"
fi

# 15. A refusal names what is missing: the data run its settings name that is no run data
# file (the shipped set-up fixture says in its comment that it does not run), and a save
# list that is not there.
cp "$models/sim_control.mdl" "$work/m/"
if run "15 data run of the settings" 1 "$work/m/sim_control.mdl"; then
    grep -q "The data run data2.csv cannot be read: only a run data file" "$work/err" || fail "15a the data run is not named"
fi
if run "15 save list" 1 "$work/m/population.mdl" --save-list "$work/m/nosuch.lst"; then
    grep -q "The save list $work/m/nosuch.lst cannot be opened" "$work/err" || fail "15b the save list is not named"
fi

# 16. A table that cannot be written whole is reported with the system's reason, and the
#     table it would have replaced stays as it was. The table (a line per month of 20000) is
#     written as it is made, past the file size limit of its process.
printf '%s\n' "{UTF-8}" "stock = INTEG(inflow, 10) ~~|" "inflow = 2 ~~|" "FINAL TIME = 20000 ~~|" \
    "INITIAL TIME = 0 ~~|" "SAVEPER = 1 ~~|" "TIME STEP = 1 ~~|" >"$work/m/long.mdl"
if run "16 a long run" 0 "$work/m/long.mdl" --run long; then
    echo old >"$work/long.tab"
    (ulimit -f 100; trap '' XFSZ; "$cli" table "$work/m/long.ydfx" "$work/long.tab" >"$work/out" 2>"$work/err")
    [ $? -eq 1 ] || fail "16a exit code"
    grep -q "long.tab could not be written: File too large" "$work/err" || { fail "16b no reason"; cat "$work/err"; }
    [ "$(cat "$work/long.tab")" = old ] || fail "16c the old table was replaced"
    "$cli" table "$work/m/long.ydfx" "$work/long.tab" >"$work/out" 2>&1 || fail "16d table"
    [ "$(wc -l <"$work/long.tab")" -eq 20002 ] || fail "16e lines of the table"
fi
exit $failures
