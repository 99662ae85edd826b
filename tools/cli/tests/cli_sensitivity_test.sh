#!/bin/sh
# Runs "pelgor-cli sensitivity" end to end on a stock that grows by a varied rate: the run
# data file holds the base run (its table reads as any run's) and after it the sensitivity
# block, whose records are checked against the growth worked out by hand; the univariate
# trace file beside it line by line; names given relative to the caller's folder; and the
# runs that must fail with a message: a control file that sets up nothing, no save list, a
# missing control file, and a usage error.
# usage: cli_sensitivity_test.sh PELGOR_CLI MODELS_FOLDER
cli=$1
models=$2
. "$(dirname "$0")/cli_session.sh"
mkdir -p "$work/m" "$work/cwd"
cp "$models/sens_growth.mdl" "$work/m/"
printf 'Stock\nTwice\nother constant\n' >"$work/cwd/keep.lst"
printf '3,G\ngrowth rate=VECTOR(0,0.2,0.1)\n' >"$work/cwd/grid.ysc"
printf '50,u\ngrowth rate=VECTOR(0.1,0.2,0.1)\n' >"$work/cwd/uni.ysc"
printf 'Twice=RANDOM_UNIFORM(0,1)\n' >"$work/cwd/none.ysc"
fail() { echo "FAIL $1"; cat "$work/out" "$work/err"; failures=$((failures + 1)); }

# sens NAME CODE ARGS...: pelgor-cli sensitivity ARGS from $work/cwd must exit with CODE.
sens() {
    name=$1 code=$2
    shift 2
    (cd "$work/cwd" && "$cli" sensitivity "$@" >"$work/out" 2>"$work/err")
    got=$?
    if [ "$got" -ne "$code" ]; then fail "$name: exit $got, expected $code"; return 1; fi
    echo "ok   $name"
}

# The sensitivity block of a run data file as text: "done N P C S" and then one line per
# record with its values at full precision.
block() {
    python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
assert data[3:4] == b'S', 'kind %r' % data[3:4]
at = struct.unpack_from('<Q', data, 132)[0]
done, n, first, _, _, p, c, s, _ = struct.unpack_from('<iiQi8sHHHH', data, at)
print('done', done, 'N', n, 'P', p, 'C', c, 'S', s)
size = c + s * n
for r in range(done):
    print(' '.join('%.10g' % v for v in struct.unpack_from('<%dd' % size, data, first + 8 * size * r)))
print('end', len(data) - (first + 8 * size * done))
PY
}

if sens "grid" 0 ../m/sens_growth.mdl grid.ysc --save-list keep.lst --run base; then
    # growth rate, other constant, Stock at 0, 1, 2, Twice at 0, 1, 2
    expected="done 3 N 3 P 1 C 2 S 2
0 7 100 100 100 200 200 200
0.1 7 100 110 121 200 220 242
0.2 7 100 120 144 200 240 288
end 0"
    got=$(block "$work/m/base.ydfx")
    [ "$got" = "$expected" ] || fail "grid: the block reads
$got"
    # the base run reads as any run does
    "$cli" table "$work/m/base.ydfx" "$work/table.tab" >/dev/null 2>&1 || fail "grid: table of the base run"
    [ "$(awk -F '\t' '$1 == 2' "$work/table.tab" | cut -f 7)" = "121" ] || fail "grid: base Stock at 2"
    [ -e "$work/m/base__sens_trace.tab" ] && fail "grid: a trace nobody asked for"
    grep -q "ERROR" "$work/err" && fail "grid: errors reported"
fi

if sens "univariate trace" 0 ../m/sens_growth.mdl uni.ysc --run base --save-list keep.lst; then
    printf 'Parameter\tValue\tStock\tTwice\t\n\t\t121\t242\t\ngrowth rate\t0.1\t121\t242\t\ngrowth rate\t0.2\t144\t288\t\n' \
        >"$work/trace.expected"
    cmp -s "$work/trace.expected" "$work/m/base__sens_trace.tab" || fail "univariate trace: $(cat "$work/m/base__sens_trace.tab")"
fi

rm -f "$work/m/base.ydfx"
sens "nothing set up" 1 ../m/sens_growth.mdl none.ysc --save-list keep.lst --run base &&
    { grep -q "Twice is not a constant" "$work/err" || fail "nothing set up: no message"; } &&
    { [ -e "$work/m/base.ydfx" ] && fail "nothing set up: a run file"; }
sens "no save list" 1 ../m/sens_growth.mdl grid.ysc --run base &&
    { grep -q "needs both a control file and a save list" "$work/err" || fail "no save list: no message"; }
sens "missing control" 1 ../m/sens_growth.mdl absent.ysc --save-list keep.lst --run base &&
    { grep -q "absent.ysc cannot be opened" "$work/err" || fail "missing control: no message"; }
sens "usage" 2 ../m/sens_growth.mdl

# A run data file where no seek can go (a named pipe the test holds open, written where it
# is): the message names the file, the seek and the system's reason, not a full disk.
mkfifo "$work/m/pipe.ydfx" && exec 7<>"$work/m/pipe.ydfx"
sens "seek fault" 1 ../m/sens_growth.mdl grid.ysc --save-list keep.lst --run pipe &&
    { grep -q "run data file pipe.ydfx could not be written: moving within it failed: Illegal seek" "$work/err" ||
        fail "seek fault: no reason"; } &&
    { ! grep -q "disk may be full" "$work/err" || fail "seek fault: a guess"; }
exec 7>&-

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "all passed"
