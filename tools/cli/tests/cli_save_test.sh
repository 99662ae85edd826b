#!/bin/sh
# Runs "pelgor-cli save" over the model fixtures, those that fail their check too: the
# written file parses again and writing it once more gives the same bytes. Also the failures: an unreadable or broken model, and
# an output that cannot be written, which must leave an existing file untouched.
# usage: cli_save_test.sh PELGOR_CLI MODELS_FOLDER
cli=$1
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
# Opening a model writes its reference-mode sets as runs beside it: the fixtures are read
# from a copy, so the source tree gains no file.
cp -r "$2" "$work/models"
models=$work/models
export PELGORHOME="$work/home" PELGORERROR="$work/log"
mkdir -p "$PELGORHOME" "$PELGORERROR"
failures=0
fail() { echo "FAIL $1"; failures=$((failures + 1)); }

for model in "$models"/*.mdl; do
    name=$(basename "$model" .mdl)
    # fixtures that do not parse, or that are only pieces of another model, are skipped;
    # a model that parses but fails its check (subscripts, units) is still saved
    "$cli" check "$model" >/dev/null 2>"$work/check"
    grep -q "The equations of .* have errors" "$work/check" && continue
    case "$name" in include_part) continue ;; esac
    if ! "$cli" save "$model" "$work/$name.1.mdl" >"$work/out" 2>&1; then
        # a model with subscripts cannot be written back whole yet: it is refused, and says so
        if grep -q "a model with subscripts cannot be written yet" "$work/out" && [ ! -e "$work/$name.1.mdl" ]; then
            echo "ok   $name (refused: subscripts)"; continue
        fi
        fail "$name: save"; cat "$work/out"; continue
    fi
    if ! "$cli" save "$work/$name.1.mdl" "$work/$name.2.mdl" >"$work/out" 2>&1; then
        fail "$name: the written file does not parse again"; cat "$work/out" "$work/$name.1.mdl"; continue
    fi
    if ! cmp -s "$work/$name.1.mdl" "$work/$name.2.mdl"; then
        fail "$name: writing the written file changes it"
        diff "$work/$name.1.mdl" "$work/$name.2.mdl" | head -20
        continue
    fi
    if [ "$(head -n 1 "$work/$name.1.mdl")" != "{UTF-8}" ]; then
        fail "$name: no encoding line"; continue
    fi
    echo "ok   $name"
done

# failures: nothing is written, an existing output stays as it was
echo "keep" >"$work/keep.mdl"
"$cli" save "$work/none.mdl" "$work/keep.mdl" >/dev/null 2>"$work/err"
[ $? -eq 1 ] || fail "missing model: exit code"
grep -q "Cannot read the model file" "$work/err" || fail "missing model: message"
[ "$(cat "$work/keep.mdl")" = "keep" ] || fail "missing model: output changed"

if [ -f "$models/parse_error.mdl" ]; then
    "$cli" save "$models/parse_error.mdl" "$work/keep.mdl" >/dev/null 2>&1
    [ $? -eq 1 ] || fail "broken model: exit code"
    [ "$(cat "$work/keep.mdl")" = "keep" ] || fail "broken model: output changed"
fi

"$cli" save "$models/population.mdl" "$work/no/such/folder/out.mdl" >/dev/null 2>"$work/err"
[ $? -eq 1 ] || fail "unwritable output: exit code"
grep -q "Cannot create the file" "$work/err" || fail "unwritable output: message"
[ -z "$(ls "$work" | grep 'tmp-')" ] || fail "unwritable output: temporary file left"

# a model named relative to the working directory, with an #INCLUDE relative to its folder
if (cd "$models/.." && "$cli" save "models/include_main.mdl" "$work/relative.mdl" >"$work/out" 2>&1); then
    grep -q "^price = 3" "$work/relative.mdl" || fail "relative path: the included equations are missing"
else
    fail "relative path: save"; cat "$work/out"
fi

"$cli" save "$models/population.mdl" >/dev/null 2>"$work/err"
[ $? -eq 2 ] || fail "save without output: exit code"

# a relative output lands in the caller's folder, not the model's
mkdir -p "$work/here"
(cd "$work/here" && "$cli" save "$models/population.mdl" out.mdl >/dev/null 2>&1) || fail "relative output: save"
[ -s "$work/here/out.mdl" ] && [ ! -e "$models/out.mdl" ] || fail "relative output: written elsewhere"

# a model that fails only its check (circular equations, incompatible kinds) is saved
"$cli" save "$models/check_refused.mdl" "$work/refused.mdl" >/dev/null 2>&1 || fail "check errors: not saved"

[ $failures -eq 0 ] && echo "ok   failures"
exit $failures
