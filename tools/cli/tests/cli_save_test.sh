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
grep -q "The model file $work/none.mdl does not exist" "$work/err" || fail "missing model: message"
[ "$(cat "$work/keep.mdl")" = "keep" ] || fail "missing model: output changed"

if [ -f "$models/parse_error.mdl" ]; then
    "$cli" save "$models/parse_error.mdl" "$work/keep.mdl" >/dev/null 2>&1
    [ $? -eq 1 ] || fail "broken model: exit code"
    [ "$(cat "$work/keep.mdl")" = "keep" ] || fail "broken model: output changed"
fi

"$cli" save "$models/population.mdl" "$work/no/such/folder/out.mdl" >/dev/null 2>"$work/err"
[ $? -eq 1 ] || fail "unwritable output: exit code"
grep -q "could not be written: No such file or directory" "$work/err" || fail "unwritable output: message with its reason"
[ -z "$(ls "$work" | grep 'tmp-')" ] || fail "unwritable output: temporary file left"

# a model named relative to the working directory, with an #INCLUDE relative to its folder
if (cd "$models/.." && "$cli" save "models/include_main.mdl" "$work/relative.mdl" >"$work/out" 2>&1); then
    grep -q "^price = 3" "$work/relative.mdl" || fail "relative path: the included equations are missing"
else
    fail "relative path: save"; cat "$work/out"
fi

# an output named relative to the caller's folder is written there, not in the model's
mkdir -p "$work/here"
(cd "$work/here" && "$cli" save "$models/population.mdl" rel.mdl >/dev/null 2>&1) || fail "relative output: save"
[ -f "$work/here/rel.mdl" ] || fail "relative output: not in the caller's folder"
[ -f "$models/rel.mdl" ] && { rm -f "$models/rel.mdl" "$models/rel.2mdl"; fail "relative output: written beside the model"; }

# a binary model extension writes the binary model, which reads back
"$cli" save "$models/population.mdl" "$work/bin.ymfx" >/dev/null 2>&1 || fail "binary output: save"
[ "$(head -c 4 "$work/bin.ymfx" | od -An -c | tr -d ' ')" = "177367027H" ] || fail "binary output: not a binary model"
"$cli" check "$work/bin.ymfx" >/dev/null 2>&1 || fail "binary output: does not read back"

# saving keeps the file's mode, replaces what a link points at (the link stays), and keeps
# the old model as its backup
"$cli" save "$models/population.mdl" "$work/target.mdl" >/dev/null 2>&1
chmod 640 "$work/target.mdl"
ln -s target.mdl "$work/link.mdl"
echo "old" >>"$work/target.mdl"
cp "$work/target.mdl" "$work/expected_backup"
"$cli" save "$models/lookups.mdl" "$work/link.mdl" >/dev/null 2>&1 || fail "link: save"
[ -L "$work/link.mdl" ] || fail "link: the link was replaced"
grep -q "lookup" "$work/target.mdl" 2>/dev/null || grep -qi "WITH LOOKUP\|(\[" "$work/target.mdl" || fail "link: the target was not written"
[ "$(stat -c %a "$work/target.mdl")" = 640 ] || fail "mode: $(stat -c %a "$work/target.mdl") instead of 640"
cmp -s "$work/target.2mdl" "$work/expected_backup" || fail "backup: not the old model"
# a new file gets 0666 under the umask: never executable
(umask 022 && "$cli" save "$models/population.mdl" "$work/fresh.mdl" >/dev/null 2>&1)
[ "$(stat -c %a "$work/fresh.mdl")" = 644 ] || fail "new file mode: $(stat -c %a "$work/fresh.mdl")"
[ -z "$(ls -a "$work" | grep 'tmp-')" ] || fail "a temporary file was left behind"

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
