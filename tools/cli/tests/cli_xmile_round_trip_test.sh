#!/bin/sh
# Every model of the folders that runs, saved as XMILE by "pelgor-cli save" and run from
# the XMILE file, gives the same table ("pelgor-cli table") as the original: every
# variable of the original at every saved time, within a relative 1e-9 of the printed
# values. A model whose save names variables XMILE cannot hold is passed over, but for the
# models of the XMILE fixture folder, which must all come back.
# usage: cli_xmile_round_trip_test.sh PELGOR_CLI MODELS_FOLDER XMILE_FIXTURE_FOLDER
cli=$1 models=$2 fixtures=$3
. "$(dirname "$0")/cli_session.sh"
mkdir -p "$work/m"
cp -r "$models"/. "$work/m"
cp "$fixtures"/*.mdl "$work/m"

# same_table ORIGINAL BACK: the columns of ORIGINAL (but for the helpers whose names start
# with "#") found in BACK by name, letters folded and underscores as blanks, row by row.
same_table() {
    awk -F '\t' '
        function key(s) { s = tolower(s); gsub(/_/, " ", s); gsub(/"/, "", s); return s }
        FNR == 1 { file++; for (i = 1; i <= NF; i++) col[file, key($i)] = i; names[file] = NF; next }
        file == 1 { rows1++; for (i = 1; i <= NF; i++) v1[rows1, i] = $i; next }
        { rows2++; for (i = 1; i <= NF; i++) v2[rows2, i] = $i }
        END {
            if (rows1 != rows2) { print "rows: " rows1 " against " rows2; exit 1 }
            for (k in col) {
                split(k, part, SUBSEP)
                if (part[1] != 1 || part[2] == "" || substr(part[2], 1, 1) == "#") continue
                if (!((2, part[2]) in col)) { print "no column " part[2]; exit 1 }
                a = col[1, part[2]]; b = col[2, part[2]]
                for (r = 1; r <= rows1; r++) {
                    x = v1[r, a]; y = v2[r, b]
                    if (x == y) continue
                    d = x - y; if (d < 0) d = -d
                    m = x < 0 ? -x : x; if (m < 1) m = 1
                    if (x == "--" || y == "--" || d > 1e-9 * m) { print part[2] " row " r ": " y " for " x; exit 1 }
                }
            }
        }' "$1" "$2"
}

compared=0
for path in "$work"/m/*.mdl; do
    name=$(basename "$path" .mdl)
    case $name in *_converted) continue ;; esac
    "$cli" run "$path" --run "${name}_orig" --table "$work/$name.orig.txt" >"$work/out" 2>"$work/err" || continue
    if ! "$cli" save "$path" "$work/m/$name.xmile" >"$work/out" 2>"$work/err"; then
        fail "$name: save exit"; cat "$work/out" "$work/err"; continue
    fi
    if grep -q "keeps these variables' equations as written\|leaves out what the format cannot hold" "$work/out" "$work/err"; then
        if [ -f "$fixtures/$name.mdl" ]; then fail "$name: not all of it saved as XMILE"; cat "$work/out" "$work/err"; fi
        echo "skip $name: XMILE cannot hold all of it"
        continue
    fi
    if ! "$cli" run "$work/m/$name.xmile" --run "${name}_back" --table "$work/$name.back.txt" >"$work/out" 2>"$work/err"; then
        fail "$name: the XMILE file does not run"; cat "$work/out" "$work/err"; continue
    fi
    if ! same_table "$work/$name.orig.txt" "$work/$name.back.txt" >"$work/out"; then
        fail "$name: $(cat "$work/out")"; continue
    fi
    echo "ok   $name"
    compared=$((compared + 1))
done
[ "$compared" -gt 0 ] || fail "no model came back"

[ "$failures" -eq 0 ] && echo "all passed"
exit "$failures"
