#!/bin/sh
# Runs "pelgor-cli import" end to end: a comma file with a time column and subscript
# columns becomes a dataset whose table lists its points ("--" where a series has none),
# a run name given relative to the caller's folder, block data, and the imports that must
# fail: a file with a reader error, a header without a time column, a missing source.
# usage: cli_import_test.sh PELGOR_CLI
cli=$1
. "$(dirname "$0")/cli_session.sh"
mkdir -p "$work/cwd/sub"
fail() { echo "FAIL $1"; cat "$work/out" "$work/err" 2>/dev/null; failures=$((failures + 1)); }

# imp NAME CODE ARGS...: pelgor-cli import ARGS from $work/cwd must exit with CODE.
imp() {
    name=$1 code=$2
    shift 2
    (cd "$work/cwd" && "$cli" import "$@" >"$work/out" 2>"$work/err")
    got=$?
    if [ "$got" -ne "$code" ]; then fail "$name: exit $got, expected $code"; return 1; fi
    echo "ok   $name"
}

printf 'region,time,pop\nnorth,1990,12\nsouth,1990,7\nnorth,1991,13.5\n' >"$work/cwd/pop.csv"
if imp "time columns" 0 pop.csv --kind 6 --run sub/people; then
    "$cli" table "$work/cwd/sub/people.ydfx" "$work/table" || fail "table of the dataset"
    printf 'Time\tpop[north]\tpop[south]\t\n1990\t12\t7\t\n1991\t13.5\t--\t\n' >"$work/expected"
    cmp -s "$work/table" "$work/expected" || { fail "dataset table"; cat "$work/table"; }
fi

printf 'a | 0 1\n1 2\n' >"$work/cwd/blocks.dat"
if imp "block data by extension" 0 blocks.dat; then
    [ -f "$work/cwd/blocks.ydfx" ] || fail "block data: no dataset beside the source"
fi

printf 'Time,1990,1991\npop,1,2\n"gdp",3,\n' >"$work/cwd/sheet.csv"
if imp "comma sheet with the default layout" 0 sheet.csv; then
    "$cli" table "$work/cwd/sheet.ydfx" "$work/table" || fail "table of the sheet"
    printf 'Time\tgdp\tpop\t\n1990\t3\t1\t\n1991\t--\t2\t\n' >"$work/expected"
    cmp -s "$work/table" "$work/expected" || { fail "sheet table"; cat "$work/table"; }
fi

printf 'a\n0 1\n1 x\n' >"$work/cwd/bad.dat"
imp "reader error" 1 bad.dat && [ -f "$work/cwd/bad.ydfx" ] && fail "reader error: a dataset was written"
printf 'a,b\n1,2\n' >"$work/cwd/notime.csv"
imp "no time column" 1 notime.csv --kind 6
imp "missing source" 1 nothing.dat
imp "bad kind" 2 pop.csv --kind 12

# Two values of one time: the later is kept, and the errors are counted in words that fit.
printf 'Time,1990,1990\npop,1,2\n' >"$work/cwd/twice.csv"
if imp "one value too many" 0 twice.csv; then
    grep -q "The dataset was written with 1 error\." "$work/err" ||
        { fail "one error: not said as one"; cat "$work/err"; }
fi
printf 'Time,1990,1990\npop,1,2\ngdp,3,4\n' >"$work/cwd/twice2.csv"
if imp "two values too many" 0 twice2.csv; then
    grep -q "The dataset was written with 2 errors" "$work/err" || { fail "two errors: not said"; cat "$work/err"; }
fi

# A model whose d has no equation takes d from the dataset named by --data.
printf 'd\n0 0\n10 10\n20 40\n' >"$work/cwd/d.dat"
imp "data for a run" 0 d.dat
printf '{UTF-8}\ny = d * 2\n~~|\nINITIAL TIME = 0\n~~|\nFINAL TIME = 20\n~~|\nTIME STEP = 1\n~~|\nSAVEPER = 1\n~~|\n' \
    >"$work/cwd/m.mdl"
if (cd "$work/cwd" && "$cli" run m.mdl --data d --table "$work/run_table" >"$work/out" 2>"$work/err"); then
    y5=$(awk -F '\t' 'NR == 1 { for (i = 1; i <= NF; i++) if ($i == "y") c = i; next } $1 == 5 { print $c }' "$work/run_table")
    y15=$(awk -F '\t' 'NR == 1 { for (i = 1; i <= NF; i++) if ($i == "y") c = i; next } $1 == 15 { print $c }' "$work/run_table")
    [ "$y5" = 10 ] && [ "$y15" = 50 ] || { fail "run with data: y at 5 is '$y5', at 15 '$y15'"; cat "$work/run_table"; }
    echo "ok   run with --data"
else
    fail "run with --data"
fi
(cd "$work/cwd" && "$cli" run m.mdl >"$work/out" 2>"$work/err") && fail "a data variable without data file ran"
grep -q "has no equation and the run reads no data" "$work/err" "$work/out" || fail "no message for the missing data file"

# Names of 90 KB in a sheet of 13 MB, under address limits from too small to enough: each
# import ends with a memory message of the engine or goes through (the sheet whose names
# stand where its times belong fails on those), never with an abort; the names appear cut,
# in the messages and the log. A sanitized build reserves a vast address space for its
# shadow memory: there the limits are left out.
name() { printf 'v%03d' "$1"; head -c 90000 /dev/zero | tr '\0' x; }
{ printf 'Time,0,1,2\n'; i=0; while [ $i -lt 150 ]; do name $i; printf ',1,2,3\n'; i=$((i + 1)); done; } \
    >"$work/cwd/long_rows.csv"
{ printf 'Time'; i=0; while [ $i -lt 150 ]; do printf ','; name $i; i=$((i + 1)); done; printf '\n0'
  i=0; while [ $i -lt 150 ]; do printf ',1'; i=$((i + 1)); done; printf '\n'; } >"$work/cwd/long_header.csv"
if ldd "$cli" 2>/dev/null | grep -q libasan; then limits=unlimited; else limits="30000 40000 60000 100000"; fi
memory_said=0
for sheet in long_rows long_header; do
    for limit in $limits; do
        label="$sheet under $limit KB"
        : >"$PELGORERROR/pelnil.err"
        (cd "$work/cwd" && ulimit -v "$limit" && "$cli" import "$sheet.csv" >"$work/out" 2>"$work/err")
        got=$?
        if [ "$got" -ge 128 ]; then fail "$label: ended by signal $((got - 128))"; continue; fi
        if grep -q "Out of memory - " "$work/err"; then
            memory_said=$((memory_said + 1))
            [ "$got" -eq 1 ] || fail "$label: exit $got after the memory message"
        elif [ "$sheet" = long_rows ]; then
            [ "$got" -eq 0 ] || fail "$label: exit $got, and no memory message"
        else
            [ "$got" -eq 1 ] && grep -q "in row 1, column 2 is not a number" "$work/err" ||
                fail "$label: exit $got, and neither the memory message nor the names as times"
        fi
        awk -v label="$label" 'length($0) > 1000 { print "FAIL " label ": a line of " length($0) " bytes"; bad = 1 }
            END { exit bad }' "$work/out" "$work/err" "$PELGORERROR/pelnil.err" || failures=$((failures + 1))
    done
done
[ "$limits" = unlimited ] || [ "$memory_said" -gt 0 ] || fail "no limit was small enough for the memory message"
echo "ok   long names under memory limits ($memory_said imports ended with the memory message)"

[ "$failures" -eq 0 ] || exit 1
echo "all import checks passed"
