#!/bin/sh
# Commands whose input file fails to read part way (strace fails every read of that one
# file from the nth on with EIO): each ends with exit 1, says "Input/output error" for the
# file, and writes nothing, leaving an older output as it was. Covers the model text of
# save and run, a save list, a sensitivity control file, payoff and sample file, imported
# CSV and a data function's CSV; a run that fails to read back once written, which says
# why and keeps the good file; and working settings that fail to read, which a save must
# not replace.
# usage: cli_read_failure_test.sh PELGOR_CLI MODELS_FOLDER
cli=$1
models=$2
. "$(dirname "$0")/cli_session.sh"
if ! strace -o /dev/null -e trace=read -e inject=read:error=EIO:when=1000 true 2>/dev/null; then
    echo "skip: strace cannot fail a read here"
    exit 0
fi
# The leak checker of a sanitized build cannot run under a tracer: it would fail each
# command at its exit.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
cd "$work" || exit 1
cp "$models/population.mdl" "$models/sens_growth.mdl" .

# A model whose text runs past the first buffer the reader takes.
python3 - "$models/population.mdl" <<'PY'
import sys
rest = open(sys.argv[1]).read().split('{UTF-8}\n', 1)[1]
lines = ''.join('x%04d = %d * Time\n\t~\tpeople\n\t~\t\t|\n\n' % (i, i) for i in range(2400))
open('big.mdl', 'w').write('{UTF-8}\n' + lines + rest)
PY
printf 'Stock\nTwice\n' >keep.lst
printf '3,G\ngrowth rate=VECTOR(0,0.2,0.1)\n' >grid.ysc
printf '400,A\n' >all.ysc
printf 'Stock/1\nTwice/0.5\n' >pay.ypd
printf 'Time,1990,1991\npop,1,2\n' >sheet.csv
printf 'Time,pop\n1990,12\n1991,13.5\n' >columns.csv
printf 'Population\n' >pop.lst

# failing N FILE FROM OUTPUT ARGS...: pelgor-cli ARGS with every read of FILE from the
# FROM-th on failing must exit 1, name FILE with the reason, and leave OUTPUT as it was
# (absent, or holding "old").
failing() {
    name=$1 file=$2 from=$3 output=$4 before=$failures
    shift 4
    strace -f -o "$work/trace" -P "$work/$file" -e trace=read -e inject=read:error=EIO:when="$from+" \
        "$cli" "$@" >"$work/out" 2>"$work/err"
    got=$?
    grep -q INJECTED "$work/trace" || { fail "$name: no read of $file failed"; return; }
    [ "$got" -eq 1 ] || fail "$name: exit $got, expected 1"
    grep -q "Reading \($work/\)\?$file failed: Input/output error" "$work/out" "$work/err" || fail "$name: the reason is not said"
    if [ -e "$work/$output" ] && [ "$(cat "$work/$output")" != old ]; then fail "$name: $output written"; fi
    [ "$failures" -eq "$before" ] && echo "ok   $name"
}

echo old >saved.mdl
failing "1 save, model text" big.mdl 4 saved.mdl save big.mdl saved.mdl
failing "2 run, model text" big.mdl 4 big.ydfx run big.mdl --run big
failing "3 run, save list" pop.lst 2 listed.ydfx run population.mdl --save-list pop.lst --run listed
failing "4 sensitivity, control file" grid.ysc 2 grid.ydfx sensitivity sens_growth.mdl grid.ysc --save-list keep.lst --run grid
failing "5 sensitivity, save list" keep.lst 2 kept.ydfx sensitivity sens_growth.mdl grid.ysc --save-list keep.lst --run kept
# the base run before the payoff is read is kept, as after any error of a run
failing "6 sensitivity to all, payoff" pay.ypd 2 none sensitivity sens_growth.mdl all.ysc --save-list keep.lst \
    --payoff pay.ypd --run paid
# the sample file is read as its simulations go: those before the failure are kept
python3 -c "open('samples.tab', 'w').write('growth rate\n' + '0.1\n' * 20000)"
printf '0,F,1,samples.tab\n' >samples.ysc
failing "6b sensitivity, sample file" samples.tab 3 none sensitivity sens_growth.mdl samples.ysc --save-list keep.lst \
    --run sampled
failing "7 import, comma sheet" sheet.csv 2 sheet.ydfx import sheet.csv
failing "8 import, time columns" columns.csv 2 columns.ydfx import columns.csv --kind 6
# a table a model's data function reads
printf 'time,price\n0,10\n10,20\n' >prices.csv
cat >priced.mdl <<'EOF_MODEL'
{UTF-8}
price:= GET DIRECT DATA('prices.csv', ',', 'A', 'B2') ~ $ ~ |
INITIAL TIME = 0 ~ Month ~ |
FINAL TIME = 10 ~ Month ~ |
TIME STEP = 1 ~ Month ~ |
SAVEPER = 5 ~ Month ~ |
EOF_MODEL
failing "9 run, a data function's table" prices.csv 2 priced.ydfx run priced.mdl --run priced

# 10. The run just written fails to read back (to be shown): the run is good and kept, and
#    the reason is said, not that the file were no run data file.
strace -f -o "$work/trace" -P "$work/back.ydfx" -e trace=read -e inject=read:error=EIO:when=1+ \
    "$cli" run population.mdl --run back >"$work/out" 2>"$work/err"
got=$?
before=$failures
[ "$got" -eq 0 ] || fail "10 read back: exit $got, expected 0"
grep -q "Reading $work/back.ydfx failed: Input/output error" "$work/err" || fail "10 read back: the reason is not said"
grep -q "is not a run data file" "$work/err" && fail "10 read back: a good run is called no run data file"
"$cli" table back.ydfx back.tab >/dev/null 2>&1 || fail "10 read back: the run written does not read"
[ "$failures" -eq "$before" ] && echo "ok   10 run read back"

# 11. A working-settings file that fails to read: saving the model in place would put
#     default settings over it; the save fails and both files stay as they were.
sed 's/^95:0$/95:1/' "$models/files_settings.mdl" >kept.mdl
printf '9:Old run\n' >kept.mdls
cp kept.mdl kept.mdl.before
strace -f -o "$work/trace" -P "$work/kept.mdls" -e trace=read -e inject=read:error=EIO:when=1+ \
    "$cli" save kept.mdl kept.mdl >"$work/out" 2>"$work/err"
got=$?
before=$failures
[ "$got" -eq 1 ] || fail "11 working settings: exit $got, expected 1"
grep -q "Reading $work/kept.mdls failed: Input/output error" "$work/err" || fail "11 working settings: the reason is not said"
[ "$(cat kept.mdls)" = "9:Old run" ] || fail "11 working settings: the file was replaced"
cmp -s kept.mdl kept.mdl.before || fail "11 working settings: the model was replaced"
[ "$failures" -eq "$before" ] && echo "ok   11 unread working settings kept"

[ "$failures" -eq 0 ] || exit 1
